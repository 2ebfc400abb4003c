/*
 * Small text helpers: the ordering decodes both texts to UTF-16 and compares the units, while the
 * other two work directly on the bytes.
 */
#include "util/text.h"

#include <cstdint>
#include <vector>

namespace corvane {
namespace {

// Decodes UTF-8 leniently (a broken sequence stands for itself as U+FFFD) into UTF-16 code units.
std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // Each multi-byte case below first checks that enough bytes remain, so nothing is read
        // past the end. A cut-off lead byte or a stray continuation byte matches no case, stays
        // U+FFFD and advances by one.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
        }
        // Beyond U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, giving 0xD83D and
        // 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

} // namespace

// Only ASCII a to z changes, so the lead byte of a multi-byte character is left intact.
std::string firstToUpperCase(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') {
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    }
    return out;
}

// Comparing bytes would give another order: U+1F600 sorts before U+FF5E here, because 0xD83D is
// below 0xFF5E.
bool lessByUtf16CodeUnits(std::string_view a, std::string_view b) {
    return toUtf16(a) < toUtf16(b);
}

// The size test comes first so that the subtraction cannot wrap around.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace corvane
