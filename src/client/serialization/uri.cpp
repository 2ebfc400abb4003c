/*
 * Checks a text against the URI character set in one left-to-right pass, then checks the scheme if
 * there is one, and keeps the text unchanged: nothing is decoded, normalised or split into parts.
 * The first rule broken ends the parse with a FormatError that quotes the whole text. An empty
 * text passes both checks and equals a default-constructed value.
 */
#include "client/serialization/uri.h"

#include "util/errors.h"

namespace corvane {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Unreserved, general and sub-delimiters of RFC 3986.
bool isUriChar(char c) {
    // char may be signed; without the cast a byte such as 0xC3 would be negative and fail the 0x80
    // test.
    if (isAlpha(c) || isDigit(c) || static_cast<unsigned char>(c) >= 0x80) {
        return true;
    }
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    return allowed.find(c) != std::string_view::npos;
}

[[noreturn]] void fail(std::string_view text, std::string_view why) {
    throw FormatError("Invalid URI (" + std::string(why) + "): " + std::string(text));
}

} // namespace

Uri Uri::parse(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // In "a%4" i is 1 and i + 2 equals the size 3, so the text is refused before text[i +
            // 2] is read.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
                fail(text, "bad %-escape");
            }
            i += 2;
        } else if (!isUriChar(c)) {
            fail(text, "bad character");
        }
    }
    // A colon before the first "/", "?" or "#" ends a scheme, which must be ALPHA *(ALPHA / DIGIT / "+-.").
    const std::size_t colon = text.find(':');
    // With no delimiter find_first_of gives npos, so "mailto:x" has a scheme; in "a/b:c" the colon
    // at 3 follows the slash at 1 and is not checked.
    if (colon != std::string_view::npos && colon < text.find_first_of("/?#")) {
        if (colon == 0 || !isAlpha(text[0])) {
            fail(text, "bad scheme");
        }
        for (std::size_t i = 1; i < colon; ++i) {
            const char c = text[i];
            if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
                fail(text, "bad scheme");
            }
        }
    }
    return Uri(std::string(text));
}

} // namespace corvane
