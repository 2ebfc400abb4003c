#pragma once

#include "client/serialization/field_codec.h"
#include "client/serialization/json_read.h"
#include "client/serialization/structural_cursor.h"

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvane {

// An answer whose bulk is one list, read a piece at a time: first the answer with that list left
// empty, then each element of the list on its own. Parsed whole, a 20 MB answer holds a parsed
// document twice its size beside the records made from it; read in pieces it holds one element's
// document (a few hundred kilobytes), and the text already read is handed back to the system while
// the records grow. Elements are parsed and read with the same rules as the whole text.
class ListPieces {
public:
    // The list held by `key` in the JSON object `text`. Nothing when text is not an object with
    // exactly one member `key` holding a non-empty array, or the text around it is not well formed
    // enough to tell: the whole-text reader then gives its usual answer or error. `owner`, when
    // given, is the string that holds text; the part of it already read is released (its bytes
    // become zeros), so it must not be read again.
    // text must be followed by simdjson::SIMDJSON_PADDING readable bytes. The splitter indexes the
    // whole text (its first stage only) and the pieces are parsed with parser; both are the
    // caller's, to be reused (their memory is faulted in once, not for every answer), and parser
    // must outlive the pieces (the maximum depth of both is set to that of an element). An object
    // element is built from the splitter's structurals, without indexing its text a second time.
    static std::unique_ptr<ListPieces> find(simdjson::dom::parser& splitter, simdjson::dom::parser& parser,
                                            std::string_view text, std::string_view key, std::string* owner);
    // The same with only the text before the list looked at: the elements and the text after them
    // are checked as they are read (see readRecordInPieces), which then gives nothing for a shape
    // that find refuses. A text that stays whole (no owner) is read so: walking every element first
    // to split the list cost as much as reading it. A text released as it is read is split first,
    // since it cannot be read whole afterwards.
    static std::unique_ptr<ListPieces> open(simdjson::dom::parser& splitter, simdjson::dom::parser& parser,
                                            std::string_view text, std::string_view key,
                                            std::string* owner = nullptr);

    ListPieces(const ListPieces&) = delete;
    ListPieces& operator=(const ListPieces&) = delete;
    ~ListPieces();

    // Whether the list has been split into its elements (always so after find).
    bool split() const { return split_; }
    // The elements once split.
    std::size_t size() const { return elements_.size(); }

    // Hands read the root of the answer with the list left empty ("[]"); known once split or
    // closed.
    template <class F> void readRest(F&& read) { read(parse(rest_, true)); }

    // Before the split, the list is read straight from the text from its first element on: a cursor
    // from structural `first` to the end of the text, and the structural character at k (the one
    // after an element read must be ',' or ']').
    std::uint32_t firstElement() const { return first_; }
    StructuralCursor cursorFrom(std::uint32_t first) const {
        return StructuralCursor(text_.data(), splitter_.implementation->structural_indexes.get(), first,
                                count_);
    }
    char structural(std::uint32_t k) const {
        return k < count_ ? text_[splitter_.implementation->structural_indexes[k]] : '\0';
    }
    // The list closes at structural `closing`: true when the text after it is shaped as find
    // requires (the answer with the list left empty is then known).
    bool closeList(std::uint32_t closing);
    // Splits the list from the element at structural `first` on, as find does, and checks the text
    // after it: false for a shape find refuses. Elements are counted from `first`.
    bool splitFrom(std::uint32_t first);

    // Element `index` to be read straight from the text (see StructuralCursor): a cursor at its
    // first structural, whose reading must end at `end`. After such a reading, released(index).
    StructuralCursor cursor(std::size_t index) const {
        return StructuralCursor(text_.data(), splitter_.implementation->structural_indexes.get(),
                                elements_[index].first, elements_[index].next);
    }
    std::uint32_t end(std::size_t index) const { return elements_[index].next; }
    void released(std::size_t index) { release(elements_[index]); }

    // Whether elements are read straight from the text first (on unless turned off: off, every
    // element is read from its document, the reference the direct reading is compared with).
    bool readsDirect() const { return readsDirect_; }
    void setReadsDirect(bool on) { readsDirect_ = on; }

    // Hands read the root of element `index`; the text up to its end is released first.
    template <class F> void readElement(std::size_t index, F&& read) {
        const simdjson::dom::element root = parseElement(elements_[index]);
        release(elements_[index]);
        read(root);
    }

private:
    // One element of the list: its text and the splitter's structurals from its first to the one
    // after it.
    struct Element {
        std::string_view text;
        std::uint32_t first = 0;
        std::uint32_t next = 0;
    };

    ListPieces(simdjson::dom::parser& splitter, simdjson::dom::parser& parser)
        : splitter_(splitter)
        , parser_(parser) {}

    simdjson::dom::element parse(std::string_view piece, bool padded);
    simdjson::dom::element parseElement(const Element& element);
    // With an owner: the text up to the element's end and the splitter's structurals before the
    // element's last, which nothing reads again.
    void release(const Element& readUpTo);

    std::string_view text_;
    std::string_view key_;
    std::uint32_t count_ = 0;   // structurals of the text
    std::uint32_t first_ = 0;   // the list's first element
    std::size_t listBegin_ = 0; // the list's opening bracket in the text
    bool split_ = false;
    bool readsDirect_ = true;
    std::string* owner_ = nullptr;
    std::size_t released_ = 0;            // bytes of the owner's text
    std::size_t releasedStructurals_ = 0; // bytes of the splitter's structurals
    std::string rest_;
    std::vector<Element> elements_;
    simdjson::dom::parser& splitter_;
    simdjson::dom::parser& parser_;
    simdjson::padded_string rewritten_;
};

// Reads a Record from pieces whose list is the record's list of records `Member` under `key`: the
// same record, the same errors and the same shared storage of the list's records as reading the
// whole text (see FieldCodec<std::vector<T>>). Null when pieces were opened unsplit and the list
// or the text after it turns out shaped as find refuses: the text is then read whole.
template <class Record, auto Member>
std::shared_ptr<Record> readRecordInPieces(ListPieces& pieces, std::string_view key) {
    using List = std::remove_reference_t<decltype(std::declval<Record&>().*Member)>;
    using Pointer = typename List::value_type;
    using Element = typename Pointer::element_type;
    auto record = std::make_shared<Record>();
    const auto readRest = [&] {
        pieces.readRest([&](simdjson::dom::element root) { Record::readInto(*record, root); });
    };
    List list;
    RecordArenas arenas;
    detail::RecordArena<Element>& elements = arenas.of<Element>();
    if (pieces.split()) {
        readRest();
        list.reserve(pieces.size());
    } else {
        // Straight from the text while every element reads so: such a reading gives no error, so
        // the answer with the list left empty is still read before any element's error. The first
        // element left alone splits the rest of the list, whose elements are then read as below.
        std::uint32_t k = pieces.firstElement();
        for (;;) {
            arenas.mark();
            Element& item = elements.emplace();
            const detail::RecordBlock<Element>* const made = elements.block().get();
            StructuralCursor in = pieces.cursorFrom(k);
            in.setArenas(&arenas);
            if (pieces.readsDirect() && Element::readDirectInto(item, in) && elements.block().get() == made) {
                const char after = pieces.structural(in.position());
                if (after == ',' || after == ']') {
                    list.emplace_back(elements.block(), &item);
                    if (after == ',') {
                        k = in.position() + 1;
                        continue;
                    }
                    if (!pieces.closeList(in.position())) {
                        return nullptr;
                    }
                    readRest();
                    (*record).*Member = std::move(list);
                    return record;
                }
            }
            arenas.rollback();
            if (!pieces.splitFrom(k)) {
                return nullptr;
            }
            readRest();
            break;
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces.readsDirect()) {
            // Most elements are read straight from the text; one it leaves alone is read again
            // from its document into a fresh record, which gives its record or its error.
            arenas.mark();
            Element& item = elements.emplace();
            const detail::RecordBlock<Element>* const made = elements.block().get();
            StructuralCursor in = pieces.cursor(i);
            in.setArenas(&arenas);
            if (Element::readDirectInto(item, in) && in.position() == pieces.end(i) &&
                elements.block().get() == made) {
                pieces.released(i);
                list.emplace_back(elements.block(), &item);
                continue;
            }
            arenas.rollback();
        }
        pieces.readElement(i, [&](simdjson::dom::element element) {
            if (element.is_null()) {
                throwTypeMismatch("Null", FieldCodec<Pointer>::expected, key);
            }
            Element& item = elements.emplace();
            Element::readInto(item, element, key);
            list.emplace_back(elements.block(), &item);
        });
    }
    (*record).*Member = std::move(list);
    return record;
}

} // namespace corvane
