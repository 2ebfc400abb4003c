/*
 * Writes a double with a fixed number of decimals by rounding its shortest decimal text, not the
 * binary value. The constructor reduces the pattern to two digit counts; format() gets the
 * shortest digits from std::to_chars, lays them out around the point, pads or rounds them to the
 * wanted length, and then trims the integer part and adds the sign.
 */
#include "extensions/number_format.h"

#include "util/errors.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace corvane {

NumberFormat::NumberFormat(std::string_view pattern) {
    const std::size_t point = pattern.find('.');
    const std::string_view integer = pattern.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    const auto allZeros = [](std::string_view part) {
        return part.find_first_not_of('0') == std::string_view::npos;
    };
    // A second point ends up in fraction and fails the zeros test. ".0" is refused for its empty
    // integer part, while "0." passes and means no decimals.
    if (integer.empty() || !allZeros(integer) || !allZeros(fraction)) {
        throw ArgumentError("Unsupported number pattern \"" + std::string(pattern) + "\"");
    }
    integerDigits_ = static_cast<int>(integer.size());
    decimals_ = static_cast<int>(fraction.size());
}

std::string NumberFormat::format(double value) const {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    const bool negative = std::signbit(value);

    // Shortest digits and exponent: |value| = 0.D * 10^(exponent + 1).
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    const long exponent = std::strtol(std::string(text.substr(e + 1)).c_str(), nullptr, 10);

    // Lay the digits out with the point after `integerCount` of them.
    long integerCount = exponent + 1;
    // 0.05 has digits "5" and exponent -2, so integerCount is -1; two zeros in front give "005"
    // with one integer digit.
    if (integerCount < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - integerCount), '0');
        integerCount = 1;
    }
    const std::size_t wanted = static_cast<std::size_t>(integerCount) + static_cast<std::size_t>(decimals_);
    if (digits.size() < wanted) {
        digits.append(wanted - digits.size(), '0');
    } else if (digits.size() > wanted) {
        // 1.005 with two decimals: "1005" is cut to "100", the dropped 5 carries and the result is
        // "101", read as 1.01.
        bool carry = digits[wanted] >= '5';
        digits.resize(wanted);
        for (std::size_t i = wanted; carry && i-- > 0;) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                carry = false;
            }
        }
        // A carry left over means all kept digits were 9: 9.995 becomes "000", then "1000" with
        // two integer digits, read as 10.00.
        if (carry) {
            digits.insert(digits.begin(), '1');
            ++integerCount;
        }
    }

    std::string integer = digits.substr(0, static_cast<std::size_t>(integerCount));
    const std::string fraction = digits.substr(static_cast<std::size_t>(integerCount));
    const std::size_t firstNonZero = integer.find_first_not_of('0');
    integer.erase(0, firstNonZero == std::string::npos ? integer.size() : firstNonZero);
    if (static_cast<int>(integer.size()) < integerDigits_) {
        integer.insert(0, static_cast<std::size_t>(integerDigits_) - integer.size(), '0');
    }
    // Tested after rounding, so -0.001 with two decimals reads "0.00" and not "-0.00".
    const bool isZero = (integer + fraction).find_first_not_of('0') == std::string::npos;
    std::string out = negative && !isZero ? "-" : "";
    out += integer;
    if (decimals_ > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}

} // namespace corvane
