#pragma once

#include <simdjson.h>

#include <cstdint>
#include <limits>
#include <string_view>

// Reading single values from simdjson's DOM with the wire's type rules. Every kind mismatch is a
// TypeError of one form: "type 'String' is not a subtype of type 'int'", followed by
// " for key 'order'" when the value belongs to a record field.

namespace corvane {

// "int", "double", "String", "bool", "Null", "Map" or "List".
std::string_view jsonKindName(simdjson::dom::element value);

[[noreturn]] void throwTypeMismatch(std::string_view actual, std::string_view expected,
                                    std::string_view key = {});
[[noreturn]] void throwTypeMismatch(simdjson::dom::element actual, std::string_view expected,
                                    std::string_view key = {});
// A whole number above the signed 64-bit range.
[[noreturn]] void throwIntOutOfRange(simdjson::dom::element actual, std::string_view key = {});

// A whole number that fits 64 bits signed; anything else (3.5, 3.0, text) is a TypeError.
inline std::int64_t readJsonInt(simdjson::dom::element value, std::string_view key = {}) {
    std::int64_t out = 0;
    if (value.get_int64().get(out) == simdjson::SUCCESS) {
        return out;
    }
    if (value.type() == simdjson::dom::element_type::UINT64) {
        throwIntOutOfRange(value, key);
    }
    throwTypeMismatch(value, "int", key);
}

// Any JSON number, as a real: 3 reads as 3.0. A real beyond the double range arrives as the largest
// finite double (see rewriteOutOfRangeNumbers) and reads as infinity.
inline double readJsonDouble(simdjson::dom::element value, std::string_view key = {}) {
    switch (value.type()) {
    case simdjson::dom::element_type::DOUBLE: {
        const double v = value.get_double().value_unsafe();
        if (v == 1.7976931348623157e308 || v == -1.7976931348623157e308) {
            return v > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        }
        return v;
    }
    case simdjson::dom::element_type::INT64:
        return static_cast<double>(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return static_cast<double>(value.get_uint64().value_unsafe());
    default:
        throwTypeMismatch(value, "double", key);
    }
}

// The text, valid while the parser that produced value lives.
inline std::string_view readJsonString(simdjson::dom::element value, std::string_view key = {}) {
    std::string_view out;
    if (value.get_string().get(out) != simdjson::SUCCESS) {
        throwTypeMismatch(value, "String", key);
    }
    return out;
}

inline bool readJsonBool(simdjson::dom::element value, std::string_view key = {}) {
    bool out = false;
    if (value.get_bool().get(out) != simdjson::SUCCESS) {
        throwTypeMismatch(value, "bool", key);
    }
    return out;
}

inline simdjson::dom::object readJsonObject(simdjson::dom::element value, std::string_view key = {}) {
    simdjson::dom::object out;
    if (value.get_object().get(out) != simdjson::SUCCESS) {
        throwTypeMismatch(value, "Map", key);
    }
    return out;
}

inline simdjson::dom::array readJsonArray(simdjson::dom::element value, std::string_view key = {}) {
    simdjson::dom::array out;
    if (value.get_array().get(out) != simdjson::SUCCESS) {
        throwTypeMismatch(value, "List", key);
    }
    return out;
}

// The number of elements. simdjson's own count stops at 0xFFFFFF; larger arrays are counted.
inline std::size_t jsonArraySize(simdjson::dom::array array) {
    const std::size_t saturated = 0xFFFFFF;
    std::size_t size = array.size();
    if (size == saturated) {
        size = 0;
        for ([[maybe_unused]] simdjson::dom::element element : array) {
            ++size;
        }
    }
    return size;
}

} // namespace corvane
