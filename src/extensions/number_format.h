#pragma once

#include <string>
#include <string_view>

namespace corvane {

// A decimal number pattern such as "0.00": at least as many integer digits as zeros before the point,
// exactly as many decimals as zeros after it, no grouping. Rounding is half away from zero on the
// shortest decimal form of the value, so 1.005 with two decimals reads 1.01 as a person would expect.
class NumberFormat {
public:
    // Throws ArgumentError for anything but zeros with at most one point.
    explicit NumberFormat(std::string_view pattern);

    // Not-a-number reads "NaN", infinities "Infinity" and "-Infinity".
    std::string format(double value) const;

private:
    int integerDigits_ = 0;
    int decimals_ = 0;
};

} // namespace corvane
