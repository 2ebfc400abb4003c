/*
 * Builds the sign and digits form from a machine integer or from text. Both ways end in the same
 * normal form, which the member-by-member comparison relies on.
 */
#include "client/serialization/big_int.h"

#include "util/errors.h"

namespace corvane {

BigInt::BigInt(std::int64_t value)
    : negative_(value < 0) {
    // Through the unsigned type so that the lowest value has a magnitude too.
    std::uint64_t magnitude =
        negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The lowest value, -9223372036854775808, gives the digits 9223372036854775808, which a signed
    // 64-bit integer cannot hold.
    digits_ = std::to_string(magnitude);
}

BigInt BigInt::parse(std::string_view text) {
    std::string_view t = text;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && isSpace(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && isSpace(t.back())) {
        t.remove_suffix(1);
    }
    BigInt result;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        result.negative_ = t.front() == '-';
        t.remove_prefix(1);
    }
    // Catches empty text, blank text and a lone sign.
    if (t.empty()) {
        throw FormatError("Invalid big integer: " + std::string(text));
    }
    for (char c : t) {
        if (c < '0' || c > '9') {
            throw FormatError("Invalid big integer: " + std::string(text));
        }
    }
    // "-007" becomes a negative "7". "-000" has no other digit, so it becomes "0" and loses its
    // sign below.
    const std::size_t first = t.find_first_not_of('0');
    result.digits_ = first == std::string_view::npos ? "0" : std::string(t.substr(first));
    if (result.digits_ == "0") {
        result.negative_ = false;
    }
    return result;
}

} // namespace corvane
