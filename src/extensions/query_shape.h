#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The shape of an SQL query: what stays the same when the same statement runs with other values.
// String, number and dollar-quoted literals and $1 parameters become "?", a list of only such
// values after IN becomes "(...)", comments are dropped, and words are lower-cased. Tokens are
// joined by single spaces (none inside parentheses, before a comma or around a dot) and trailing
// semicolons are dropped, so layout does not matter. Quoted identifiers are kept as written.
// Any text is accepted: an unterminated string or comment runs to the end.
std::string queryShape(std::string_view sql);

} // namespace corvane
