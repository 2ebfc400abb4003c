/*
 * Names the kind of a JSON element and builds the TypeErrors that the inline readers in the header
 * throw. A reader that meets the wrong kind passes its element here, where jsonKindName supplies
 * the actual type for the message. FieldTable calls the text overload directly for a missing key,
 * as it has no element to name.
 */
#include "client/serialization/json_read.h"

#include "util/errors.h"

#include <string>

namespace corvane {

std::string_view jsonKindName(simdjson::dom::element value) {
    switch (value.type()) {
    // Both integer widths share one name, so a number too large for int64 would read as "int" is
    // not an "int"; readJsonInt sends that case to throwIntOutOfRange instead.
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
        return "int";
    case simdjson::dom::element_type::DOUBLE:
        return "double";
    case simdjson::dom::element_type::STRING:
        return "String";
    case simdjson::dom::element_type::BOOL:
        return "bool";
    case simdjson::dom::element_type::NULL_VALUE:
        return "Null";
    case simdjson::dom::element_type::OBJECT:
        return "Map";
    case simdjson::dom::element_type::ARRAY:
        return "List";
    }
    return "Null";
}

void throwTypeMismatch(std::string_view actual, std::string_view expected, std::string_view key) {
    std::string message =
        "type '" + std::string(actual) + "' is not a subtype of type '" + std::string(expected) + "'";
    if (!key.empty()) {
        message += " for key '" + std::string(key) + "'";
    }
    throw TypeError(message);
}

void throwTypeMismatch(simdjson::dom::element actual, std::string_view expected, std::string_view key) {
    throwTypeMismatch(jsonKindName(actual), expected, key);
}

void throwIntOutOfRange(simdjson::dom::element actual, std::string_view key) {
    // The unchecked access requires an element of type UINT64, which readJsonInt tests before
    // calling. 9223372036854775808 is the smallest number that gets here from it.
    std::string message = "whole number " + std::to_string(actual.get_uint64().value_unsafe()) +
                          " is out of the range of type 'int'";
    if (!key.empty()) {
        message += " for key '" + std::string(key) + "'";
    }
    throw TypeError(message);
}

} // namespace corvane
