#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// An integer of any size, kept as its sign and decimal digits (no leading zeros; zero is "0" and
// never negative). The wire carries it as decimal text.
class BigInt {
public:
    BigInt()
        : digits_("0") {}
    explicit BigInt(std::int64_t value);

    // Optional surrounding white space, an optional sign, then at least one decimal digit.
    static BigInt parse(std::string_view text); // FormatError otherwise

    bool isNegative() const { return negative_; }
    const std::string& digits() const { return digits_; }
    std::string toString() const { return negative_ ? "-" + digits_ : digits_; }

    bool operator==(const BigInt&) const = default;

private:
    bool negative_ = false;
    std::string digits_;
};

} // namespace corvane
