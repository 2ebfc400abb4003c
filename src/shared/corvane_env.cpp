/*
 * Proves at compile time that the variable table can be indexed by enum value, and turns a
 * variable's text into a 64-bit integer.
 */
#include "shared/corvane_env.h"

#include <charconv>

namespace corvane {

namespace {

constexpr bool tableFollowsMemberOrder() {
    for (std::size_t i = 0; i < kCorvaneEnv.size(); ++i) {
        if (static_cast<std::size_t>(kCorvaneEnv[i].member) != i) {
            return false;
        }
    }
    return true;
}
static_assert(tableFollowsMemberOrder(), "envInfo() indexes the table by member");

} // namespace

std::optional<std::int64_t> parseEnvInteger(std::string_view text) {
    // from_chars takes a minus sign but no plus sign.
    const std::string_view digits = !text.empty() && text[0] == '+' ? text.substr(1) : text;
    // Without the last test "+-5" would lose its plus sign and be read as -5.
    if (digits.empty() || digits[0] == '+' || (digits[0] == '-' && text[0] == '+')) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first non-digit, so "80a" yields 80 without an error and the end
    // check alone rejects it.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace corvane
