#pragma once

#include <array>
#include <string_view>

namespace corvane {

// How much a server logs; the accepted texts are the member names.
enum class CorvaneLoggingMode { normal, verbose };

inline constexpr std::array<std::string_view, 2> kCorvaneLoggingModeNames{"normal", "verbose"};

} // namespace corvane
