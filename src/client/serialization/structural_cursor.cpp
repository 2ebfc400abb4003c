#include "client/serialization/structural_cursor.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace corvane {

namespace {

bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Powers of ten a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of four hexadecimal digits; -1 when one of them is not.
int hexQuad(const char* p) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

char* appendUtf8(char* out, std::uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

bool StructuralCursor::readDouble(double& out) {
    if (k_ >= end_) {
        return false;
    }
    const char* p = text_ + at_[k_];
    const bool negative = *p == '-';
    const char* q = negative ? p + 1 : p;
    const char* digits = q;
    std::uint64_t mantissa = 0;
    while (isDigit(*q)) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
        ++q;
    }
    std::size_t significant = static_cast<std::size_t>(q - digits);
    if (significant == 0 || (*digits == '0' && significant > 1)) {
        return false;
    }
    const bool whole = *q != '.' && *q != 'e' && *q != 'E';
    if (whole) {
        // A whole number is an integer to the document reader, read as a real by conversion.
        std::int64_t value = 0;
        if (!readInt(value)) {
            return false;
        }
        out = static_cast<double>(value);
        return true;
    }
    int exponent = 0;
    if (*q == '.') {
        ++q;
        const char* fraction = q;
        while (isDigit(*q)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
            ++q;
        }
        if (q == fraction) {
            return false;
        }
        exponent = -static_cast<int>(q - fraction);
        significant += static_cast<std::size_t>(q - fraction);
    }
    bool exponentTooLong = false;
    if (*q == 'e' || *q == 'E') {
        ++q;
        const bool exponentNegative = *q == '-';
        if (*q == '+' || *q == '-') {
            ++q;
        }
        const char* exponentDigits = q;
        int written = 0;
        while (isDigit(*q)) {
            if (written < 10000) {
                written = written * 10 + (*q - '0');
            }
            ++q;
        }
        if (q == exponentDigits) {
            return false;
        }
        exponentTooLong = written >= 10000;
        exponent += exponentNegative ? -written : written;
    }
    if (!endsToken(*q)) {
        return false;
    }
    double value = 0;
    // Exact operands give one correctly rounded operation: the value every correct reader gives.
    if (significant <= 19 && mantissa <= (std::uint64_t{1} << 53) && !exponentTooLong && exponent >= -22 &&
        exponent <= 22) {
        const double m = static_cast<double>(mantissa);
        value = exponent < 0 ? m / exactPowersOfTen[-exponent] : m * exactPowersOfTen[exponent];
        if (negative) {
            value = -value;
        }
    } else {
        const auto [end, error] = std::from_chars(p, q, value);
        if (error != std::errc() || end != q) {
            return false;
        }
    }
    // Correctly rounded, as the document reader's; ranges and the stand-in for infinity are its.
    if (!std::isfinite(value) || std::fabs(value) == std::numeric_limits<double>::max() ||
        (value != 0 && std::fabs(value) < std::numeric_limits<double>::min())) {
        return false;
    }
    out = value;
    ++k_;
    return true;
}

bool StructuralCursor::readString(std::string& out) {
    std::string_view content;
    if (!textToken(content)) {
        return false;
    }
    const std::size_t plain = firstBackslash(content);
    if (out.empty()) {
        // A fresh record: made in place, one copy, rather than a temporary moved in (which copies
        // a short text twice) or a replacement.
        std::destroy_at(&out);
        try {
            std::construct_at(&out, content.data(), content.size());
        } catch (...) {
            std::construct_at(&out);
            throw;
        }
    } else {
        out.assign(content);
    }
    if (plain != npos) {
        const std::size_t length = unescapeInto(content.data(), content.size(), plain, out.data());
        if (length == npos) {
            return false;
        }
        out.resize(length);
    }
    ++k_;
    return true;
}

bool StructuralCursor::readString(std::string_view& out, std::string& scratch) {
    std::string_view content;
    if (!textToken(content)) {
        return false;
    }
    const std::size_t plain = firstBackslash(content);
    if (plain == npos) {
        out = content;
    } else {
        scratch.assign(content);
        const std::size_t length = unescapeInto(content.data(), content.size(), plain, scratch.data());
        if (length == npos) {
            return false;
        }
        out = std::string_view(scratch.data(), length);
    }
    ++k_;
    return true;
}

bool StructuralCursor::skipScalar() {
    switch (peek()) {
    case '"': {
        std::string_view text;
        std::string scratch;
        return readString(text, scratch);
    }
    case 't':
    case 'f': {
        bool value = false;
        return readBool(value);
    }
    case 'n':
        return readNull();
    default: {
        double value = 0;
        return readDouble(value);
    }
    }
}

std::size_t StructuralCursor::unescapeInto(const char* from, std::size_t size, std::size_t plain, char* to) {
    // What is written never runs ahead of what is read (an escape is never shorter than what it
    // stands for), so `to` needs no more room than `size`.
    const char* p = from + plain;
    const char* const end = from + size;
    char* w = to + plain;
    for (;;) {
        // Eight bytes at a time; a word with a backslash is written whole too (its bytes from the
        // backslash on are written again later) and the text is taken up to the backslash.
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highs = 0x8080808080808080;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            std::memcpy(w, &word, sizeof word);
            const std::uint64_t x = word ^ (ones * '\\');
            // The lowest flagged byte is the first backslash (a borrow only flags bytes above one).
            const std::uint64_t found = (x - ones) & ~x & highs;
            if (found != 0) {
                const std::size_t plainBytes = static_cast<std::size_t>(std::countr_zero(found)) / 8;
                p += plainBytes;
                w += plainBytes;
                break;
            }
            p += 8;
            w += 8;
        }
        while (p < end && *p != '\\') {
            *w++ = *p++;
        }
        if (p == end) {
            break;
        }
        if (p + 1 >= end) {
            return npos;
        }
        const char escape = p[1];
        p += 2;
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            *w++ = escape;
            break;
        case 'b':
            *w++ = '\b';
            break;
        case 'f':
            *w++ = '\f';
            break;
        case 'n':
            *w++ = '\n';
            break;
        case 'r':
            *w++ = '\r';
            break;
        case 't':
            *w++ = '\t';
            break;
        case 'u': {
            // A character of the basic plane, or a surrogate pair; a lone or broken surrogate and
            // bad digits are the document reader's.
            if (end - p < 4) {
                return npos;
            }
            const int first = hexQuad(p);
            p += 4;
            if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) {
                return npos;
            }
            std::uint32_t cp = static_cast<std::uint32_t>(first);
            if (first >= 0xD800 && first <= 0xDBFF) {
                if (end - p < 6 || p[0] != '\\' || p[1] != 'u') {
                    return npos;
                }
                const int second = hexQuad(p + 2);
                if (second < 0xDC00 || second > 0xDFFF) {
                    return npos;
                }
                p += 6;
                cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<std::uint32_t>(second - 0xDC00);
            }
            w = appendUtf8(w, cp);
            break;
        }
        default:
            return npos; // not an escape: the document reader's error
        }
    }
    return static_cast<std::size_t>(w - to);
}

bool StructuralCursor::countArray(std::size_t& count) const {
    if (peek() != '[') {
        return false;
    }
    std::uint32_t k = k_ + 1;
    std::size_t commas = 0;
    int depth = 1;
    for (; k < end_; ++k) {
        const char c = text_[at_[k]];
        if (c == ',') {
            commas += depth == 1 ? 1 : 0;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0) {
                count = k == k_ + 1 ? 0 : commas + 1;
                return true;
            }
        }
    }
    return false;
}

} // namespace corvane
