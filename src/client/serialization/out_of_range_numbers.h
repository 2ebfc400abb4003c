#pragma once

#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// simdjson refuses a whole document for one number it cannot hold: an integer beyond 64 bits or a
// real beyond the double range. Such numbers are valid JSON, and one in a key nobody reads must not
// fail the answer. This rewrites each of them as a real the parser accepts: an integer as its
// nearest double, an overflowing real as the largest finite double of its sign (read back as
// infinity, see readJsonDouble). Texts, and numbers that are not well formed, are left alone.
// Returns nothing when no number needed rewriting.
std::optional<std::string> rewriteOutOfRangeNumbers(std::string_view json);

// Parses text (padded when `padded`: simdjson::SIMDJSON_PADDING readable bytes follow it) with
// parser; a document refused only for a number out of range is parsed again from `rewritten`, with
// such numbers rewritten. Anything else that is no JSON is a FormatError "Invalid JSON: <reason>".
simdjson::dom::element parseJsonDocument(simdjson::dom::parser& parser, std::string_view text, bool padded,
                                         simdjson::padded_string& rewritten);

// The stand-in written for an overflowing real: the largest finite double.
inline constexpr double overflowStandIn = 1.7976931348623157e308;

} // namespace corvane
