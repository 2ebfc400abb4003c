#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace corvane::trace_line {

// Small readers shared by the parsers of the trace forms. All run in time linear in their input.

bool isDigit(char c);
bool isAsciiLetter(char c);

// True for a non-empty run of ASCII digits.
bool allDigits(std::string_view text);

// Byte length of the white-space character at pos (ASCII white space and the Unicode spaces of a
// regular expression's \s), or 0 when there is none.
std::size_t spaceLength(std::string_view text, std::size_t pos);

// The text without the white space at its start.
std::string_view withoutLeadingSpace(std::string_view text);

// A decimal or hexadecimal number that fits an int; none for anything else.
std::optional<int> readNumber(std::string_view digits);
std::optional<int> readHexNumber(std::string_view digits);

// A URI is unreadable when it holds control characters or a malformed percent escape.
bool readableUri(std::string_view uri);

} // namespace corvane::trace_line
