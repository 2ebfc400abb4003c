/*
 * Scans JSON text for numbers simdjson cannot hold and swaps each for a real it accepts. The
 * normal path is a plain parse in parseJsonDocument; only a number error starts the scan in
 * rewriteOutOfRangeNumbers, which steps over quoted text, has numberEnd measure each token and
 * asks standIn whether it needs replacing. The parse is then repeated once on the rewritten copy,
 * so ordinary documents pay nothing for the scan.
 */
#include "client/serialization/out_of_range_numbers.h"

#include "util/errors.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace corvane {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the JSON number token starting at i, or i when the text there is no well-formed number.
std::size_t numberEnd(std::string_view s, std::size_t i, bool& integral) {
    std::size_t j = i;
    if (j < s.size() && s[j] == '-') {
        ++j;
    }
    if (j >= s.size() || !isDigit(s[j])) {
        return i;
    }
    // JSON allows no digits after a leading zero, so in "012" the token ends after the 0.
    if (s[j] == '0') {
        ++j;
    } else {
        while (j < s.size() && isDigit(s[j])) {
            ++j;
        }
    }
    integral = true;
    if (j < s.size() && s[j] == '.') {
        integral = false;
        ++j;
        if (j >= s.size() || !isDigit(s[j])) {
            return i;
        }
        while (j < s.size() && isDigit(s[j])) {
            ++j;
        }
    }
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        integral = false;
        ++j;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        if (j >= s.size() || !isDigit(s[j])) {
            return i;
        }
        while (j < s.size() && isDigit(s[j])) {
            ++j;
        }
    }
    return j;
}

// Matches the parser's integer range: a negative token must fit int64, any other uint64. So
// 18446744073709551615 fits and 18446744073709551616 does not.
bool fitsInteger(std::string_view token) {
    if (token.front() == '-') {
        std::int64_t v = 0;
        return std::from_chars(token.data(), token.data() + token.size(), v).ec == std::errc();
    }
    std::uint64_t v = 0;
    return std::from_chars(token.data(), token.data() + token.size(), v).ec == std::errc();
}

// A real the parser accepts in place of token, or nothing when token is fine as it is.
std::optional<std::string> standIn(std::string_view token, bool integral) {
    if (integral && fitsInteger(token)) {
        return std::nullopt;
    }
    const std::string copy(token);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isinf(value)) {
        if (!integral) {
            return std::nullopt; // in range (an underflow reads as zero by itself)
        }
        // Shortest form that reads back as the same double: 100000000000000000000 becomes "1e+20",
        // already a real.
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string out(buffer, end);
        if (out.find_first_of(".e") == std::string::npos) {
            out += ".0"; // stays a real, so an integer field reports the wrong type
        }
        return out;
    }
    // Integers with too many digits land here as well, since strtod gives infinity for them too.
    return value < 0 ? "-1.7976931348623157e308" : "1.7976931348623157e308";
}

} // namespace

std::optional<std::string> rewriteOutOfRangeNumbers(std::string_view json) {
    std::string out;
    bool changed = false;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < json.size()) {
        const char c = json[i];
        if (c == '"') {
            // Skip the text, escapes included.
            ++i;
            while (i < json.size() && json[i] != '"') {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the text. The step may pass the end, which the loop conditions allow for.
                i += json[i] == '\\' ? 2 : 1;
            }
            ++i;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        bool integral = true;
        const std::size_t end = numberEnd(json, i, integral);
        if (end == i) {
            ++i;
            continue;
        }
        if (std::optional<std::string> replacement = standIn(json.substr(i, end - i), integral)) {
            if (!changed) {
                out.reserve(json.size());
                changed = true;
            }
            out.append(json.substr(copied, i - copied));
            out.append(*replacement);
            copied = end;
        }
        i = end;
    }
    if (!changed) {
        return std::nullopt;
    }
    out.append(json.substr(copied));
    return out;
}

simdjson::dom::element parseJsonDocument(simdjson::dom::parser& parser, std::string_view text, bool padded,
                                         simdjson::padded_string& rewritten) {
    simdjson::dom::element root;
    simdjson::error_code error = parser.parse(text.data(), text.size(), !padded).get(root);
    if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE) {
        // When nothing needs rewriting, the number was malformed and the first error is the one
        // reported.
        if (std::optional<std::string> fixed = rewriteOutOfRangeNumbers(text)) {
            rewritten = simdjson::padded_string(*fixed);
            error = parser.parse(rewritten).get(root);
        }
    }
    if (error != simdjson::SUCCESS) {
        throw FormatError(std::string("Invalid JSON: ") + simdjson::error_message(error));
    }
    return root;
}

} // namespace corvane
