/*
 * Builds a list of reals from a binary, text or JSON form and prints it back as text. The binary
 * path reads front to back through one reader, so its reads must stay in wire order. Text and JSON
 * input meet in realsFromJsonArray, which sets the same element rules for both.
 */
#include "client/vectors/vector.h"

#include "client/vectors/big_endian_reader.h"
#include "client/vectors/vector_support.h"
#include "util/errors.h"

namespace corvane {

Vector Vector::fromBytes(std::span<const std::uint8_t> bytes) {
    BigEndianReader reader(bytes, "Vector");
    const std::int16_t dimensions = reader.readInt16();
    if (dimensions < 0) {
        throw FormatError("Invalid Vector dimension count: " + std::to_string(dimensions));
    }
    if (reader.readUint16() != 0) {
        throw FormatError("Expected unused byte to be 0.");
    }
    // Covers all the reals in one request before any memory is reserved: 3 dimensions ask for 12
    // bytes. The cast relies on the negative check above.
    reader.require(4 * static_cast<std::size_t>(dimensions));
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(dimensions));
    for (int i = 0; i < dimensions; ++i) {
        values.push_back(reader.readFloat32());
    }
    return Vector(std::move(values));
}

Vector Vector::fromText(std::string_view text) {
    simdjson::dom::parser parser;
    // The parser owns the parsed array, so it must outlive the copying of the reals.
    return Vector(vector_support::realsFromJsonArray(vector_support::parseJsonArray(parser, text)));
}

Vector Vector::fromJson(const simdjson::dom::element& value) {
    if (value.is_string()) {
        return fromText(value.get_string().value_unsafe());
    }
    if (value.is_array()) {
        return Vector(vector_support::realsFromJsonArray(value.get_array().value_unsafe()));
    }
    vector_support::throwNoDeserialization(value);
}

std::string Vector::toString() const {
    return vector_support::realListText(values_);
}

} // namespace corvane
