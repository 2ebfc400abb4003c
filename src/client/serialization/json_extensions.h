#pragma once

#include "client/serialization/value_encoder.h"

#include <simdjson.h>

#include <string_view>

// The conversions records use inside their toJson and fromJson. Each fromJson throws a TypeError
// for a JSON value of the wrong kind (naming key when given) and a FormatError for a malformed text.

namespace corvane {

struct DateTimeJsonExtension {
    static std::string toJson(const DateTime& value) { return value.toUtcString(); }
    static DateTime fromJson(simdjson::dom::element value, std::string_view key = {});
};

struct DurationJsonExtension {
    static std::int64_t toJson(Duration value) { return value.count() / 1000; }
    // A whole number of milliseconds.
    static Duration fromJson(simdjson::dom::element value, std::string_view key = {});
};

struct ByteDataJsonExtension {
    static std::string toJson(const ByteData& value) { return base64encodedString(value); }
    static ByteData fromJson(simdjson::dom::element value, std::string_view key = {});
};

struct UuidValueJsonExtension {
    static std::string toJson(const UuidValue& value) { return value.toString(); }
    static UuidValue fromJson(simdjson::dom::element value, std::string_view key = {});
};

struct UriJsonExtension {
    static std::string toJson(const Uri& value) { return value.toString(); }
    static Uri fromJson(simdjson::dom::element value, std::string_view key = {});
};

struct BigIntJsonExtension {
    static std::string toJson(const BigInt& value) { return value.toString(); }
    static BigInt fromJson(simdjson::dom::element value, std::string_view key = {});
};

// The vector kinds read themselves (a JSON array, or their text form in a JSON string).
struct VectorJsonExtension {
    static Vector fromJson(simdjson::dom::element value) { return Vector::fromJson(value); }
};
struct HalfVectorJsonExtension {
    static HalfVector fromJson(simdjson::dom::element value) { return HalfVector::fromJson(value); }
};
struct SparseVectorJsonExtension {
    static SparseVector fromJson(simdjson::dom::element value) { return SparseVector::fromJson(value); }
};
struct BitJsonExtension {
    static Bit fromJson(simdjson::dom::element value) { return Bit::fromJson(value); }
};

struct ListJsonExtension {
    // Each element through valueToJson, in order.
    template <class T, class F> static JsonArray toJson(const std::vector<T>& list, F&& valueToJson) {
        JsonArray out;
        out.reserve(list.size());
        for (const auto& element : list) {
            out.push_back(JsonValue(valueToJson(element)));
        }
        return out;
    }
    // Each element by its own kind.
    template <class T> static JsonArray toJson(const std::vector<T>& list) {
        return std::move(toJsonValue(list).asArray());
    }
};

struct MapJsonExtension {
    // An object for text keys; a list of {"k", "v"} objects for any other key kind.
    template <class K, class V> static JsonValue toJson(const OrderedMap<K, V>& map) {
        return toJsonValue(map);
    }
    template <class K, class V> static JsonValue toJson(const std::map<K, V>& map) {
        return toJsonValue(map);
    }
};

} // namespace corvane
