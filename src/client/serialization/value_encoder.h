#pragma once

#include "client/serialization/big_int.h"
#include "client/serialization/byte_data.h"
#include "client/serialization/date_time.h"
#include "client/serialization/duration.h"
#include "client/serialization/enum_traits.h"
#include "client/serialization/json_value.h"
#include "client/serialization/ordered_map.h"
#include "client/serialization/serializable_model.h"
#include "client/serialization/uri.h"
#include "client/serialization/uuid_value.h"
#include "client/vectors/bit.h"
#include "client/vectors/half_vector.h"
#include "client/vectors/sparse_vector.h"
#include "client/vectors/vector.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// toJsonValue: the JSON form of any value the wire carries, chosen at compile time. A value of a
// kind without a rule here (and without toJson) does not compile, which is how "encoding fails"
// for such values in this code base.

namespace corvane {

inline JsonValue toJsonValue(std::nullptr_t) {
    return {};
}
inline JsonValue toJsonValue(bool value) {
    return JsonValue(value);
}
template <WholeNumber I> JsonValue toJsonValue(I value) {
    return JsonValue(value);
}
inline JsonValue toJsonValue(double value) {
    return JsonValue(value);
}
inline JsonValue toJsonValue(const std::string& value) {
    return JsonValue(value);
}
inline JsonValue toJsonValue(std::string_view value) {
    return JsonValue(value);
}
inline JsonValue toJsonValue(const char* value) {
    return JsonValue(value);
}
inline JsonValue toJsonValue(const JsonValue& value) {
    return value;
}
inline JsonValue toJsonValue(const JsonArray& value) {
    return JsonValue(value);
}
inline JsonValue toJsonValue(const JsonObject& value) {
    return JsonValue(value);
}

// The value kinds (encoding rules 1 to 7).
inline JsonValue toJsonValue(const DateTime& value) {
    return JsonValue(value.toUtcString());
}
inline JsonValue toJsonValue(const ByteData& value) {
    return JsonValue(base64encodedString(value));
}
// Whole milliseconds, truncated toward zero.
inline JsonValue toJsonValue(Duration value) {
    return JsonValue(value.count() / 1000);
}
inline JsonValue toJsonValue(const UuidValue& value) {
    return JsonValue(value.toString());
}
inline JsonValue toJsonValue(const Uri& value) {
    return JsonValue(value.toString());
}
inline JsonValue toJsonValue(const BigInt& value) {
    return JsonValue(value.toString());
}

template <SerializableEnum E> JsonValue toJsonValue(E value, EnumForm form = EnumTraits<E>::form) {
    if (form == EnumForm::byName) {
        return JsonValue(enumName(value));
    }
    return JsonValue(static_cast<std::int64_t>(value));
}

// Vectors as their lists: reals (a sparse vector in dense form), or truth values for bits.
JsonValue toJsonValue(const Vector& value);
JsonValue toJsonValue(const HalfVector& value);
JsonValue toJsonValue(const SparseVector& value);
JsonValue toJsonValue(const Bit& value);

// Records: their toJson object; a null pointer is absent.
inline JsonValue toJsonValue(const SerializableModel& value) {
    return JsonValue(value.toJson());
}
template <RecordType R> JsonValue toJsonValue(const std::shared_ptr<R>& value);

template <class T> JsonValue toJsonValue(const std::optional<T>& value);
template <class T> JsonValue toJsonValue(const std::vector<T>& value);
template <class T> JsonValue toJsonValue(const std::set<T>& value);
// Maps with text keys are objects; any other key kind gives a list of {"k", "v"} objects.
template <class K, class V> JsonValue toJsonValue(const std::map<K, V>& value);
template <class K, class V> JsonValue toJsonValue(const OrderedMap<K, V>& value);

template <RecordType R> JsonValue toJsonValue(const std::shared_ptr<R>& value) {
    return value ? JsonValue(value->toJson()) : JsonValue();
}

template <class T> JsonValue toJsonValue(const std::optional<T>& value) {
    return value ? toJsonValue(*value) : JsonValue();
}

template <class Range> JsonValue rangeToJsonArray(const Range& range) {
    JsonArray out;
    out.reserve(range.size());
    for (const auto& element : range) {
        out.push_back(toJsonValue(element));
    }
    return JsonValue(std::move(out));
}

template <class Map> JsonValue mapToJson(const Map& map) {
    using Key = std::remove_cvref_t<decltype(map.begin()->first)>;
    if constexpr (std::is_convertible_v<Key, std::string_view>) {
        JsonObject out;
        out.reserve(map.size());
        for (const auto& [key, value] : map) {
            out.push_back(JsonMember{std::string(key), toJsonValue(value)});
        }
        return JsonValue(std::move(out));
    } else {
        JsonArray out;
        out.reserve(map.size());
        for (const auto& [key, value] : map) {
            out.push_back(JsonValue(JsonObject{{"k", toJsonValue(key)}, {"v", toJsonValue(value)}}));
        }
        return JsonValue(std::move(out));
    }
}

template <class T> JsonValue toJsonValue(const std::vector<T>& value) {
    return rangeToJsonArray(value);
}

template <class T> JsonValue toJsonValue(const std::set<T>& value) {
    return rangeToJsonArray(value);
}

template <class K, class V> JsonValue toJsonValue(const std::map<K, V>& value) {
    return mapToJson(value);
}

template <class K, class V> JsonValue toJsonValue(const OrderedMap<K, V>& value) {
    return mapToJson(value);
}

} // namespace corvane
