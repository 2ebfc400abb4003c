#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The first character upper-cased, the rest unchanged ("development" -> "Development").
std::string firstToUpperCase(std::string_view text);

// Orders two UTF-8 texts by their UTF-16 code units, position by position; a prefix sorts first.
// This is the "by character code" order of project names: "Zeta" < "alpha".
bool lessByUtf16CodeUnits(std::string_view a, std::string_view b);

// True when text ends with suffix.
bool endsWith(std::string_view text, std::string_view suffix);

} // namespace corvane
