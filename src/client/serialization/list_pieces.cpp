#include "client/serialization/list_pieces.h"

#include "client/serialization/out_of_range_numbers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace corvane {

namespace {

// +1 for an opening bracket, -1 for a closing one, 0 for every other structural character: a table
// keeps the walk over millions of them free of branches.
constexpr std::array<std::int8_t, 256> depthChange = [] {
    std::array<std::int8_t, 256> table{};
    table['{'] = table['['] = 1;
    table['}'] = table[']'] = -1;
    return table;
}();

bool isJsonSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The structural characters of a text as simdjson's first stage finds them (every bracket, colon
// and comma, and the first character of every text, number and literal), walked by position.
class Structurals {
public:
    Structurals(std::string_view text, const std::uint32_t* at, std::uint32_t count)
        : text_(text)
        , at_(at)
        , count_(count) {}

    static constexpr std::uint32_t npos = static_cast<std::uint32_t>(-1);

    char operator[](std::uint32_t k) const { return k < count_ ? text_[at_[k]] : '\0'; }
    std::size_t position(std::uint32_t k) const { return at_[k]; }

    // The structural after the value that starts at k; npos when it is not closed.
    std::uint32_t skipValue(std::uint32_t k) const {
        const char first = (*this)[k];
        if (first != '{' && first != '[') {
            return k < count_ ? k + 1 : npos;
        }
        int depth = 0;
        do {
            depth += depthChange[static_cast<unsigned char>(text_[at_[k]])];
            ++k;
        } while (depth > 0 && k < count_);
        return depth == 0 ? k : npos;
    }

    // The key that starts at k, as written; nothing when it holds an escape (its meaning is then
    // left to the whole-text reader).
    std::optional<std::string_view> key(std::uint32_t k) const {
        if ((*this)[k] != '"' || (*this)[k + 1] != ':') {
            return std::nullopt;
        }
        std::string_view raw = text_.substr(at_[k] + 1, at_[k + 1] - at_[k] - 1);
        while (!raw.empty() && raw.back() != '"') {
            raw.remove_suffix(1);
        }
        if (raw.empty() || raw.find('\\') != std::string_view::npos) {
            return std::nullopt;
        }
        raw.remove_suffix(1);
        return raw;
    }

private:
    std::string_view text_;
    const std::uint32_t* at_;
    std::uint32_t count_;
};

// Hands the whole pages of [base + released, base + upTo) back to the system (they read as zeros
// from then on and cost no memory) once there are enough of them to be worth a call; released
// becomes the end of what has been handed back. Pages outside the range, where the allocator keeps
// its own bookkeeping, are left alone.
void releasePages(const void* base, std::size_t& released, std::size_t upTo) {
#if defined(__linux__)
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    const auto from = (start + released + page - 1) / page * page;
    const auto to = (start + upTo) / page * page;
    if (to > from + 16 * page) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        released = to - start;
    }
#else
    (void)base;
    (void)released;
    (void)upTo;
#endif
}

// The text between two positions without the white space at its end.
std::string_view trimmedEnd(std::string_view text, std::size_t from, std::size_t to) {
    while (to > from && isJsonSpace(text[to - 1])) {
        --to;
    }
    return text.substr(from, to - from);
}

} // namespace

ListPieces::~ListPieces() = default;

std::unique_ptr<ListPieces> ListPieces::open(simdjson::dom::parser& splitter, simdjson::dom::parser& parser,
                                             std::string_view text, std::string_view key,
                                             std::string* owner) {
    // An element stands two levels deeper in the whole text (object, list): it may nest two
    // levels less, or an answer refused whole would be read in pieces.
    constexpr std::size_t pieceDepth = simdjson::DEFAULT_MAX_DEPTH - 2;
    // Only the first stage of the parser runs over the whole text: it finds the structural
    // characters (and refuses broken UTF-8 and unclosed texts) without building a document.
    if (splitter.capacity() < text.size() || !splitter.implementation || splitter.max_depth() != pieceDepth) {
        if (splitter.allocate(std::max(splitter.capacity(), text.size()), pieceDepth) != simdjson::SUCCESS) {
            return nullptr;
        }
    }
    simdjson::internal::dom_parser_implementation& stage1 = *splitter.implementation;
    if (stage1.stage1(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                      simdjson::stage1_mode::regular) != simdjson::SUCCESS) {
        return nullptr;
    }
    if (parser.max_depth() != pieceDepth &&
        parser.allocate(std::max<std::size_t>(parser.capacity(), 4096), pieceDepth) != simdjson::SUCCESS) {
        return nullptr;
    }
    std::unique_ptr<ListPieces> pieces(new ListPieces(splitter, parser));
    pieces->owner_ = owner;
    pieces->text_ = text;
    pieces->key_ = key;
    pieces->count_ = stage1.n_structural_indexes;
    const Structurals s(text, stage1.structural_indexes.get(), stage1.n_structural_indexes);
    if (s[0] != '{') {
        return nullptr;
    }
    // The members before the list.
    std::uint32_t k = 1;
    for (;;) {
        if (s[k] == '}') {
            return nullptr; // no list
        }
        const std::optional<std::string_view> name = s.key(k);
        if (!name) {
            return nullptr;
        }
        k += 2;
        if (*name == key) {
            break;
        }
        k = s.skipValue(k);
        if (k == Structurals::npos) {
            return nullptr;
        }
        if (s[k] == ',') {
            ++k;
        } else if (s[k] != '}') {
            return nullptr;
        }
    }
    if (s[k] != '[' || s[k + 1] == ']') {
        return nullptr; // no list or an empty one: read whole
    }
    pieces->listBegin_ = s.position(k);
    pieces->first_ = k + 1;
    return pieces;
}

std::unique_ptr<ListPieces> ListPieces::find(simdjson::dom::parser& splitter, simdjson::dom::parser& parser,
                                             std::string_view text, std::string_view key,
                                             std::string* owner) {
    std::unique_ptr<ListPieces> pieces = open(splitter, parser, text, key, owner);
    if (!pieces || !pieces->splitFrom(pieces->first_)) {
        return nullptr;
    }
    return pieces;
}

bool ListPieces::splitFrom(std::uint32_t first) {
    const Structurals s(text_, splitter_.implementation->structural_indexes.get(), count_);
    std::size_t largest = 0;
    elements_.clear();
    std::uint32_t k = first;
    for (;;) {
        const std::uint32_t next = s.skipValue(k);
        if (next == Structurals::npos || (s[next] != ',' && s[next] != ']')) {
            return false;
        }
        elements_.push_back({trimmedEnd(text_, s.position(k), s.position(next)), k, next});
        largest = std::max(largest, elements_.back().text.size());
        k = next + 1;
        if (s[next] == ']') {
            break;
        }
    }
    // The elements' documents are built in the piece parser's document, so it holds the largest.
    if (parser_.doc.capacity() < largest && parser_.doc.allocate(largest) != simdjson::SUCCESS) {
        return false;
    }
    split_ = true;
    return closeList(k - 1);
}

bool ListPieces::closeList(std::uint32_t closing) {
    const Structurals s(text_, splitter_.implementation->structural_indexes.get(), count_);
    // The members after the list; the list's key may not come again.
    std::uint32_t k = closing + 1;
    if (s[k] == ',') {
        ++k;
    } else if (s[k] != '}') {
        return false;
    }
    while (s[k] != '}') {
        const std::optional<std::string_view> name = s.key(k);
        if (!name || *name == key_) {
            return false; // a second one: read whole
        }
        k = s.skipValue(k + 2);
        if (k == Structurals::npos) {
            return false;
        }
        if (s[k] == ',') {
            ++k;
        } else if (s[k] != '}') {
            return false;
        }
    }
    const std::size_t listEnd = s.position(closing) + 1;
    rest_.reserve(text_.size() - (listEnd - listBegin_) + 2 + simdjson::SIMDJSON_PADDING);
    rest_.append(text_.substr(0, listBegin_)).append("[]").append(text_.substr(listEnd));
    return true;
}

simdjson::dom::element ListPieces::parse(std::string_view piece, bool padded) {
    return parseJsonDocument(parser_, piece, padded, rewritten_);
}

simdjson::dom::element ListPieces::parseElement(const Element& element) {
    // An object is built by the second stage alone, from the structurals the splitter found: it
    // stops where the element closes. A failure, or anything else as the element, is parsed from
    // the element's own text, which gives the answer and error that text gives alone (the text
    // that follows an element stands in for the parser's padding).
    if (element.text.front() == '{') {
        simdjson::internal::dom_parser_implementation& stages = *splitter_.implementation;
        stages.next_structural_index = element.first;
        if (stages.stage2_next(parser_.doc) == simdjson::SUCCESS &&
            stages.next_structural_index == element.next) {
            return parser_.doc.root();
        }
    }
    return parse(element.text, true);
}

void ListPieces::release(const Element& readUpTo) {
    if (owner_ == nullptr) {
        return;
    }
    const std::string_view text = readUpTo.text;
    releasePages(owner_->data(), released_,
                 static_cast<std::size_t>(text.data() + text.size() - owner_->data()));
    // The structurals of a long answer take most of its size again. They are the splitter's, kept
    // for the next answer, which then faults in again the pages it writes.
    const std::uint32_t* structurals = splitter_.implementation->structural_indexes.get();
    releasePages(structurals, releasedStructurals_, (readUpTo.next - 1) * sizeof(std::uint32_t));
}

} // namespace corvane
