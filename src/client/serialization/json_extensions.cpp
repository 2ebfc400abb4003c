/*
 * Converts simdjson elements into the richer value types that records hold. Each conversion first
 * checks the JSON kind through readJsonString or readJsonInt, which throw the TypeError naming the
 * key, and then builds the value from the result. Text kinds go to a parser of their own type,
 * while durations are scaled here. No state is shared between calls.
 */
#include "client/serialization/json_extensions.h"

#include "client/serialization/json_read.h"
#include "util/errors.h"

namespace corvane {

DateTime DateTimeJsonExtension::fromJson(simdjson::dom::element value, std::string_view key) {
    return DateTime::parse(readJsonString(value, key));
}

Duration DurationJsonExtension::fromJson(simdjson::dom::element value, std::string_view key) {
    const std::int64_t milliseconds = readJsonInt(value, key);
    std::int64_t microseconds = 0;
    // The wire counts milliseconds and Duration microseconds, so 1500 becomes 1500000. The checked
    // multiply matters because signed overflow is undefined: 9223372036854775 still fits,
    // 9223372036854776 does not.
    if (__builtin_mul_overflow(milliseconds, 1000, &microseconds)) {
        std::string message =
            "whole number " + std::to_string(milliseconds) + " is out of the range of type 'Duration'";
        if (!key.empty()) {
            message += " for key '" + std::string(key) + "'";
        }
        throw TypeError(message);
    }
    return Duration(microseconds);
}

ByteData ByteDataJsonExtension::fromJson(simdjson::dom::element value, std::string_view key) {
    return base64DecodedNullSafeByteData(readJsonString(value, key));
}

UuidValue UuidValueJsonExtension::fromJson(simdjson::dom::element value, std::string_view key) {
    return UuidValue::fromString(readJsonString(value, key));
}

Uri UriJsonExtension::fromJson(simdjson::dom::element value, std::string_view key) {
    return Uri::parse(readJsonString(value, key));
}

BigInt BigIntJsonExtension::fromJson(simdjson::dom::element value, std::string_view key) {
    return BigInt::parse(readJsonString(value, key));
}

} // namespace corvane
