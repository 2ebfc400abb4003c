/*
 * Gives the vector kinds one set of rules for reading JSON reals, widening half-precision numbers
 * and writing reals as text. Reading takes two steps: parseJsonArray checks the outer shape, then
 * realsFromJsonArray checks and copies the elements, while the caller keeps the parser alive in
 * between.
 */
#include "client/vectors/vector_support.h"

#include "client/serialization/deserialization_type_not_found_exception.h"
#include "client/serialization/json_read.h"
#include "util/errors.h"
#include "util/real_text.h"

#include <cmath>
#include <limits>

namespace corvane::vector_support {

void throwNoDeserialization(const simdjson::dom::element& value) {
    throw DeserializationTypeNotFoundException("No deserialization found for type " +
                                               std::string(jsonKindName(value)));
}

simdjson::dom::array parseJsonArray(simdjson::dom::parser& parser, std::string_view text) {
    simdjson::dom::element root;
    if (auto error = parser.parse(simdjson::padded_string(text)).get(root)) {
        throw FormatError(std::string("Invalid JSON: ") + simdjson::error_message(error));
    }
    if (!root.is_array()) {
        throw TypeError("Expected a List but got " + std::string(jsonKindName(root)));
    }
    // The kind was checked above, which is what permits the unchecked access here.
    return root.get_array().value_unsafe();
}

std::vector<double> realsFromJsonArray(const simdjson::dom::array& array) {
    std::vector<double> values;
    values.reserve(array.size());
    for (simdjson::dom::element element : array) {
        // Nothing is converted: [1.0, 2] fails at its second element, and the reals gathered so
        // far are dropped with the exception.
        if (element.type() != simdjson::dom::element_type::DOUBLE) {
            throw TypeError("Expected a double but got " + std::string(jsonKindName(element)));
        }
        values.push_back(element.get_double().value_unsafe());
    }
    return values;
}

double widenHalf(std::uint16_t bits) {
    const int exponent = (bits >> 10) & 0x1f;
    const int mantissa = bits & 0x3ff;
    double magnitude;
    if (exponent == 0) {
        // Subnormals have no implicit leading bit: mantissa 1 gives 2^-24, and mantissa 0 gives
        // zero.
        magnitude = std::ldexp(mantissa, -24);
    } else if (exponent == 31) {
        magnitude = mantissa == 0 ? std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::quiet_NaN();
    } else {
        // The implicit leading bit adds 1024, and 25 is the exponent bias 15 plus the 10 mantissa
        // bits. 0xC100 has exponent 16 and mantissa 256, so 1280 / 512 = 2.5, and its sign bit
        // makes that -2.5.
        magnitude = std::ldexp(1024 + mantissa, exponent - 25);
    }
    // The sign is applied last, so 0x8000 becomes -0.0 rather than plain zero.
    return (bits & 0x8000) ? -magnitude : magnitude;
}

std::string realText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return formatReal(value);
}

std::string realListText(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += realText(values[i]);
    }
    return text + "]";
}

} // namespace corvane::vector_support
