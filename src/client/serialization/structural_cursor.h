#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace corvane {

class RecordArenas;

// Reads JSON values straight from a text whose structural characters simdjson's first stage has
// found (every bracket, colon and comma, and the first character of every text, number and
// literal), without building a document: records are filled as the text is walked.
//
// The first stage has already refused broken UTF-8, unclosed texts and control characters inside
// them. Every read here takes only forms it reads exactly as the document reader reads them and
// returns false for anything else (a value of another kind, an escape of a lone surrogate, a number it
// leaves to the document reader, text that is not well formed): the caller then reads the same text with the
// document reader, which gives the value or the error. A false read leaves the cursor anywhere.
class StructuralCursor {
public:
    // Structurals [begin, end) of text, structural k at at[k]; structural end must exist (the one
    // after the value read, which ends its last token). text is followed by simdjson's padding.
    StructuralCursor(const char* text, const std::uint32_t* at, std::uint32_t begin, std::uint32_t end)
        : text_(text)
        , at_(at)
        , k_(begin)
        , end_(end) {}

    std::uint32_t position() const { return k_; }

    // Where the records of lists read from this cursor are made (see RecordArenas); without one,
    // each list is counted first and gets storage of its own.
    RecordArenas* arenas() const { return arenas_; }
    void setArenas(RecordArenas* arenas) { arenas_ = arenas; }
    // The structural character at the cursor, '\0' at the end.
    [[gnu::always_inline]] char peek() const { return k_ < end_ ? text_[at_[k_]] : '\0'; }
    [[gnu::always_inline]] bool consume(char c) {
        if (peek() != c) {
            return false;
        }
        ++k_;
        return true;
    }

    [[gnu::always_inline]] bool readNull() { return peek() == 'n' && atom("null", 4); }
    bool readBool(bool& out) {
        if (peek() == 't' && atom("true", 4)) {
            out = true;
            return true;
        }
        if (peek() == 'f' && atom("false", 5)) {
            out = false;
            return true;
        }
        return false;
    }
    // A whole number within the signed 64-bit range (beyond it the document reader's range rules
    // apply). Inline: records hold several, and a call costs as much as reading one.
    [[gnu::always_inline]] bool readInt(std::int64_t& out) {
        if (k_ >= end_) {
            return false;
        }
        const char* p = text_ + at_[k_];
        const bool negative = *p == '-';
        const char* digits = negative ? p + 1 : p;
        // Nineteen digits fit unsigned 64 bits; a longer run wraps and is refused by its length.
        const char* q = digits;
        std::uint64_t value = 0;
        for (unsigned digit = 0; (digit = static_cast<unsigned char>(*q - '0')) < 10; ++q) {
            value = value * 10 + digit;
        }
        const std::size_t length = static_cast<std::size_t>(q - digits);
        // No digits, a leading zero, a fraction or exponent, a negative zero (which the document reader
        // may hold as a real) or beyond the signed range: the document reader's.
        constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
        if (length == 0 || length > 19 || (*digits == '0' && length > 1) || !endsToken(*q) ||
            (negative && value == 0) || value > largest + (negative ? 1 : 0)) {
            return false;
        }
        out = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
        ++k_;
        return true;
    }
    // Any number as a real (3 reads as 3.0), within the double range and short of its largest
    // finite magnitude (which stands for infinity in rewritten answers).
    bool readDouble(double& out);
    // A text, its escapes resolved; out is replaced.
    bool readString(std::string& out);
    // A text: a view of the JSON text when it has no escape, of scratch otherwise.
    bool readString(std::string_view& out, std::string& scratch);
    // A key as written and the colon after it. An escaped key matches no field name as written:
    // one that matches none (hasEscape) is to be left to the document reader.
    [[gnu::always_inline]] bool readKey(std::string_view& key) {
        if (!textToken(key)) {
            return false;
        }
        ++k_;
        return consume(':');
    }
    static bool hasEscape(std::string_view text) { return firstBackslash(text) != npos; }
    // Steps over a text, number or literal that readString, readDouble or the literal reads take;
    // false for anything else (an object or array among them).
    bool skipScalar();
    // The number of elements of the array at the cursor, counted without reading them; false when
    // it is not closed before the end.
    bool countArray(std::size_t& count) const;

private:
    // The content of the text token at the cursor: its closing quote is the last character before
    // the next structural that is no white space (the first stage saw nothing else there).
    [[gnu::always_inline]] bool textToken(std::string_view& content) const {
        if (peek() != '"') {
            return false;
        }
        const std::uint32_t open = at_[k_];
        std::uint32_t close = at_[k_ + 1];
        if (text_[close - 1] != '"' || close <= open + 1) {
            // White space before the next structural, or no closing quote.
            while (close > open + 1 && isSpace(text_[close - 1])) {
                --close;
            }
            if (close <= open + 1 || text_[close - 1] != '"') {
                return false;
            }
        }
        content = std::string_view(text_ + open + 1, close - open - 2);
        return true;
    }

    [[gnu::always_inline]] bool atom(const char* word, std::size_t length) {
        const char* at = text_ + at_[k_];
        if (std::memcmp(at, word, length) != 0 || !endsToken(at[length])) {
            return false;
        }
        ++k_;
        return true;
    }

    [[gnu::always_inline]] static bool isSpace(char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }
    // What may follow a number or literal in a text this cursor accepts.
    [[gnu::always_inline]] static bool endsToken(char c) { return tokenEnds[static_cast<unsigned char>(c)]; }
    static constexpr std::array<bool, 256> tokenEnds = [] {
        std::array<bool, 256> ends{};
        for (const char c : {' ', '\n', '\r', '\t', ',', '}', ']', ':'}) {
            ends[static_cast<unsigned char>(c)] = true;
        }
        return ends;
    }();
    // Writes the `size` bytes at `from` (whose first `plain` bytes hold no escape and are already
    // at `to`) to `to` with their escapes resolved; the length written, or npos for an escape left
    // to the document reader. `to` holds `size` bytes and is not `from`.
    static std::size_t unescapeInto(const char* from, std::size_t size, std::size_t plain, char* to);
    // Where text, a part of the JSON text (which the padding follows), holds its first backslash;
    // npos when it has none. A short text is looked at a word at a time, its last word read past its
    // end and the bytes there left out, which beats a call and a byte loop.
    static std::size_t firstBackslash(std::string_view text) {
        const std::size_t n = text.size();
        if (n >= 32) {
            const void* at = std::memchr(text.data(), '\\', n);
            return at == nullptr ? npos
                                 : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
        }
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highs = 0x8080808080808080;
        for (std::size_t i = 0; i < n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            const std::uint64_t x = word ^ (ones * '\\');
            // The lowest flagged byte is the first backslash (a borrow only flags bytes above one).
            std::uint64_t found = (x - ones) & ~x & highs;
            if (n - i < 8) {
                found &= (std::uint64_t{1} << (8 * (n - i))) - 1;
            }
            if (found != 0) {
                return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            }
        }
        return npos;
    }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    const char* text_;
    const std::uint32_t* at_;
    std::uint32_t k_;
    std::uint32_t end_;
    RecordArenas* arenas_ = nullptr;
};

} // namespace corvane
