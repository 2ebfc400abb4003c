/*
 * Builds a list of doubles from 16-bit floats in the binary form, from a JSON array held in a
 * text, or from a parsed JSON value, where a string takes the text route. The binary form is a
 * signed 16-bit dimension count, a 16-bit field that must be 0, then two bytes per dimension.
 */
#include "client/vectors/half_vector.h"

#include "client/vectors/big_endian_reader.h"
#include "client/vectors/vector_support.h"
#include "util/errors.h"

namespace corvane {

HalfVector HalfVector::fromBytes(std::span<const std::uint8_t> bytes) {
    BigEndianReader reader(bytes, "HalfVector");
    const std::int16_t dimensions = reader.readInt16();
    if (dimensions < 0) {
        throw FormatError("Invalid HalfVector dimension count: " + std::to_string(dimensions));
    }
    if (reader.readUint16() != 0) {
        throw FormatError("expected unused to be 0");
    }
    // Three dimensions need 6 bytes here; checking them together fails before any memory is
    // reserved.
    reader.require(2 * static_cast<std::size_t>(dimensions));
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(dimensions));
    for (int i = 0; i < dimensions; ++i) {
        values.push_back(vector_support::widenHalf(reader.readUint16()));
    }
    return HalfVector(std::move(values));
}

HalfVector HalfVector::fromText(std::string_view text) {
    // The parsed array points into memory the parser owns, so the parser must live until the reals
    // are copied out.
    simdjson::dom::parser parser;
    return HalfVector(vector_support::realsFromJsonArray(vector_support::parseJsonArray(parser, text)));
}

HalfVector HalfVector::fromJson(const simdjson::dom::element& value) {
    if (value.is_string()) {
        return fromText(value.get_string().value_unsafe());
    }
    if (value.is_array()) {
        return HalfVector(vector_support::realsFromJsonArray(value.get_array().value_unsafe()));
    }
    vector_support::throwNoDeserialization(value);
}

std::string HalfVector::toString() const {
    return vector_support::realListText(values_);
}

} // namespace corvane
