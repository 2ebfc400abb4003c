#pragma once

#include "client/serialization/field_codec.h"
#include "client/serialization/json_read.h"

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

    ListPieces(const ListPieces&) = delete;
    ListPieces& operator=(const ListPieces&) = delete;
    ~ListPieces();

    std::size_t size() const { return elements_.size(); }

    // Hands read the root of the answer with the list left empty ("[]").
    template <class F> void readRest(F&& read) { read(parse(rest_, true)); }

    // Hands read the root of element `index`; the text up to its end is released first.
    template <class F> void readElement(std::size_t index, F&& read) {
        const simdjson::dom::element root = parseElement(elements_[index]);
        release(elements_[index].text);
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
    void release(std::string_view readUpTo);

    std::string* owner_ = nullptr;
    std::size_t released_ = 0;
    std::string rest_;
    std::vector<Element> elements_;
    simdjson::dom::parser& splitter_;
    simdjson::dom::parser& parser_;
    simdjson::padded_string rewritten_;
};

// Reads a Record from pieces whose list is the record's list of records `Member` under `key`: the
// same record, the same errors and the same shared storage of the list's records as reading the
// whole text (see FieldCodec<std::vector<T>>).
template <class Record, auto Member>
std::shared_ptr<Record> readRecordInPieces(ListPieces& pieces, std::string_view key) {
    using List = std::remove_reference_t<decltype(std::declval<Record&>().*Member)>;
    using Pointer = typename List::value_type;
    using Element = typename Pointer::element_type;
    auto record = std::make_shared<Record>();
    pieces.readRest([&](simdjson::dom::element root) { Record::readInto(*record, root); });
    List& list = (*record).*Member;
    list.reserve(pieces.size());
    const auto block = std::make_shared<detail::RecordBlock<Element>>(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces.readElement(i, [&](simdjson::dom::element element) {
            if (element.is_null()) {
                throwTypeMismatch("Null", FieldCodec<Pointer>::expected, key);
            }
            Element& item = block->emplace();
            Element::readInto(item, element, key);
            list.emplace_back(block, &item);
        });
    }
    return record;
}

} // namespace corvane
