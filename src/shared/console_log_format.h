#pragma once

#include <array>
#include <string_view>

namespace corvane {

// The form of session log lines on the console; the accepted texts are the member names.
enum class ConsoleLogFormat { json, text };

inline constexpr std::array<std::string_view, 2> kConsoleLogFormatNames{"json", "text"};

} // namespace corvane
