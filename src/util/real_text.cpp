/*
 * Writes a double as text by taking the shortest round-trip digits from std::to_chars and then
 * placing the decimal point or exponent itself, so one set of digits serves both notations.
 */
#include "util/real_text.h"

#include "util/errors.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace corvane {

std::string formatReal(double value) {
    if (!std::isfinite(value)) {
        throw ArgumentError("Cannot write a non-finite real number");
    }
    // Zero is handled apart because the comparison also holds for negative zero, whose sign only
    // signbit reveals.
    if (value == 0) {
        return std::signbit(value) ? "-0.0" : "0.0";
    }
    // Shortest digits in scientific form: d[.ddd]e[+-]x.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool negative = sci[0] == '-';
    if (negative) {
        sci.erase(0, 1);
    }
    auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }

    std::string out;
    // 1.2345e+03 gives digits 12345 and exponent 3, so the point goes after four digits: 1234.5.
    // 1.2e+02 is padded to 120.0, and 1.5e-04 gets three zeros in front: 0.00015.
    if (exponent >= -6 && exponent < 21) {
        int pointPos = exponent + 1; // digits before the decimal point
        if (pointPos <= 0) {
            out = "0." + std::string(static_cast<size_t>(-pointPos), '0') + digits;
        } else if (static_cast<size_t>(pointPos) >= digits.size()) {
            out = digits + std::string(static_cast<size_t>(pointPos) - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, static_cast<size_t>(pointPos)) + "." + digits.substr(pointPos);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) {
            out += "." + digits.substr(1);
        }
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    }
    return negative ? "-" + out : out;
}

} // namespace corvane
