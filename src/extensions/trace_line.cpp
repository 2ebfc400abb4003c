#include "extensions/trace_line.h"

#include <charconv>

namespace corvane::trace_line {

namespace {

bool startsWithBytes(std::string_view text, std::size_t pos, std::string_view bytes) {
    return text.substr(pos, bytes.size()) == bytes;
}

bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<int> readWhole(std::string_view digits, int base) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool allDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

std::size_t spaceLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D) ? 1 : 0;
    }
    if (c != 0xC2 && c != 0xE1 && c != 0xE2 && c != 0xE3 && c != 0xEF) {
        return 0; // no other lead byte starts a space
    }
    if (startsWithBytes(text, pos, "\xC2\xA0")) {
        return 2;
    }
    static constexpr std::string_view threeByteSpaces[] = {"\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9",
                                                           "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
                                                           "\xEF\xBB\xBF"};
    for (std::string_view space : threeByteSpaces) {
        if (startsWithBytes(text, pos, space)) {
            return 3;
        }
    }
    if (startsWithBytes(text, pos, "\xE2\x80") && pos + 2 < text.size()) {
        const auto last = static_cast<unsigned char>(text[pos + 2]);
        return last >= 0x80 && last <= 0x8A ? 3 : 0; // U+2000..U+200A
    }
    return 0;
}

std::string_view withoutLeadingSpace(std::string_view text) {
    while (std::size_t n = spaceLength(text, 0)) {
        text.remove_prefix(n);
    }
    return text;
}

std::optional<int> readNumber(std::string_view digits) {
    if (!allDigits(digits)) {
        return std::nullopt; // from_chars would take a sign
    }
    return readWhole(digits, 10);
}

std::optional<int> readHexNumber(std::string_view digits) {
    for (char c : digits) {
        if (!isHex(c)) {
            return std::nullopt; // from_chars would take a sign
        }
    }
    return readWhole(digits, 16);
}

bool readableUri(std::string_view uri) {
    for (std::size_t i = 0; i < uri.size(); ++i) {
        const auto c = static_cast<unsigned char>(uri[i]);
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
        if (c == '%' && (i + 2 >= uri.size() || !isHex(uri[i + 1]) || !isHex(uri[i + 2]))) {
            return false;
        }
    }
    return true;
}

} // namespace corvane::trace_line
