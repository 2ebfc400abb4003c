#pragma once

// Helpers shared by the four vector kinds: JSON real lists, half-precision widening and
// the text of one real.

#include <simdjson.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::vector_support {

// Throws DeserializationTypeNotFoundException naming the kind of value.
[[noreturn]] void throwNoDeserialization(const simdjson::dom::element& value);

// Parses text as JSON with the given parser (which owns the result) and requires an array.
simdjson::dom::array parseJsonArray(simdjson::dom::parser& parser, std::string_view text);

// The elements of a JSON array, each of which must be a JSON real (a whole number is a TypeError).
std::vector<double> realsFromJsonArray(const simdjson::dom::array& array);

// IEEE 754 binary16 to double, exactly (subnormals, infinities and not-a-number included).
double widenHalf(std::uint16_t bits);

// One real as the wire writes it; values JSON cannot carry print as NaN, Infinity, -Infinity.
std::string realText(double value);

// "[1.0, 2.5]"
std::string realListText(const std::vector<double>& values);

} // namespace corvane::vector_support
