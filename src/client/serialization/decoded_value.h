#pragma once

#include "client/serialization/big_int.h"
#include "client/serialization/byte_data.h"
#include "client/serialization/date_time.h"
#include "client/serialization/duration.h"
#include "client/serialization/enum_traits.h"
#include "client/serialization/field_table.h"
#include "client/serialization/json_read.h"
#include "client/serialization/ordered_map.h"
#include "client/serialization/requested_type.h"
#include "client/serialization/serializable_model.h"
#include "client/serialization/uri.h"
#include "client/serialization/uuid_value.h"
#include "client/vectors/bit.h"
#include "client/vectors/half_vector.h"
#include "client/vectors/sparse_vector.h"
#include "client/vectors/vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace corvane {

// An enumeration value of any wire enumeration, tagged with the enumeration's name.
struct EnumValue {
    std::string_view typeName;
    std::int64_t index = 0;
    std::string_view name; // the value's name
    EnumForm form = EnumForm::byIndex;
    bool operator==(const EnumValue&) const = default;
};

template <class T> struct IsStdVector : std::false_type {};
template <class T> struct IsStdVector<std::vector<T>> : std::true_type {};

template <class> inline constexpr bool alwaysFalse = false;

// The requested type that stands for the C++ type T: std::int64_t is "int", std::string "String",
// std::shared_ptr<LogEntry> "LogEntry", std::vector<T> "List<T>", std::optional<T> "T?",
// OrderedMap<std::string, std::string> "Map<String, String>".
template <class T> RequestedType requestedTypeOf() {
    if constexpr (IsOptional<T>::value) {
        return requestedTypeOf<typename T::value_type>().asNullable();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return RequestedType("int");
    } else if constexpr (std::is_same_v<T, double>) {
        return RequestedType("double");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return RequestedType("String");
    } else if constexpr (std::is_same_v<T, bool>) {
        return RequestedType("bool");
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return RequestedType("DateTime");
    } else if constexpr (std::is_same_v<T, ByteData>) {
        return RequestedType("ByteData");
    } else if constexpr (std::is_same_v<T, Duration>) {
        return RequestedType("Duration");
    } else if constexpr (std::is_same_v<T, UuidValue>) {
        return RequestedType("UuidValue");
    } else if constexpr (std::is_same_v<T, Uri>) {
        return RequestedType("Uri");
    } else if constexpr (std::is_same_v<T, BigInt>) {
        return RequestedType("BigInt");
    } else if constexpr (std::is_same_v<T, Vector>) {
        return RequestedType("Vector");
    } else if constexpr (std::is_same_v<T, HalfVector>) {
        return RequestedType("HalfVector");
    } else if constexpr (std::is_same_v<T, SparseVector>) {
        return RequestedType("SparseVector");
    } else if constexpr (std::is_same_v<T, Bit>) {
        return RequestedType("Bit");
    } else if constexpr (IsSharedPtr<T>::value) {
        return RequestedType(std::string(T::element_type::className));
    } else if constexpr (SerializableEnum<T>) {
        return RequestedType(std::string(EnumTraits<T>::name));
    } else if constexpr (IsStdVector<T>::value) {
        return RequestedType::listOf(requestedTypeOf<typename T::value_type>());
    } else if constexpr (std::is_same_v<T, OrderedMap<std::string, std::string>>) {
        return RequestedType::mapOf(RequestedType("String"), RequestedType("String"));
    } else {
        static_assert(alwaysFalse<T>, "no requested type for this C++ type");
    }
}

// What deserialize produces: absent, a value kind, an enumeration value, a record, a list of
// decoded values or a map from text to text. as<T>() hands it out as a typed value.
class DecodedValue {
public:
    using List = std::vector<DecodedValue>;
    using TextMap = OrderedMap<std::string, std::string>;
    using Record = std::shared_ptr<SerializableModel>;
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string, bool, DateTime, ByteData,
                                 Duration, UuidValue, Uri, BigInt, Vector, HalfVector, SparseVector, Bit,
                                 EnumValue, Record, List, TextMap>;

    DecodedValue() = default; // absent
    template <WholeNumber I>
    DecodedValue(I v)
        : storage_(static_cast<std::int64_t>(v)) {}
    DecodedValue(double v)
        : storage_(v) {}
    DecodedValue(std::string v)
        : storage_(std::move(v)) {}
    DecodedValue(const char* v) // not the pointer-to-bool conversion
        : storage_(std::string(v)) {}
    DecodedValue(bool v)
        : storage_(v) {}
    DecodedValue(DateTime v)
        : storage_(v) {}
    DecodedValue(ByteData v)
        : storage_(std::move(v)) {}
    DecodedValue(Duration v)
        : storage_(v) {}
    DecodedValue(UuidValue v)
        : storage_(std::move(v)) {}
    DecodedValue(Uri v)
        : storage_(std::move(v)) {}
    DecodedValue(BigInt v)
        : storage_(std::move(v)) {}
    DecodedValue(Vector v)
        : storage_(std::move(v)) {}
    DecodedValue(HalfVector v)
        : storage_(std::move(v)) {}
    DecodedValue(SparseVector v)
        : storage_(std::move(v)) {}
    DecodedValue(Bit v)
        : storage_(std::move(v)) {}
    template <SerializableEnum E>
    DecodedValue(E v)
        : storage_(EnumValue{EnumTraits<E>::name, static_cast<std::int64_t>(v), enumName(v),
                             EnumTraits<E>::form}) {}
    // A null record pointer is absent.
    template <RecordType R> DecodedValue(std::shared_ptr<R> v) {
        if (v) {
            storage_ = Record(std::move(v));
        }
    }
    DecodedValue(List v)
        : storage_(std::move(v)) {}
    DecodedValue(TextMap v)
        : storage_(std::move(v)) {}

    bool isAbsent() const { return std::holds_alternative<std::monostate>(storage_); }
    const Storage& storage() const { return storage_; }
    // The record, or null when this is no record.
    Record record() const;

    // The kind as a type name: "Null", "int", "String", "List", the record's or enumeration's name.
    std::string kindName() const;

    // The value as T; a value of another kind is a TypeError. Absent gives std::nullopt for
    // std::optional<T> and a null pointer for a record pointer, and is a TypeError otherwise.
    template <class T> T as() const {
        if constexpr (IsOptional<T>::value) {
            if (isAbsent()) {
                return std::nullopt;
            }
            return as<typename T::value_type>();
        } else if constexpr (IsSharedPtr<T>::value) {
            if (isAbsent()) {
                return nullptr;
            }
            const Record* record = std::get_if<Record>(&storage_);
            auto typed = record ? std::dynamic_pointer_cast<typename T::element_type>(*record) : nullptr;
            if (!typed) {
                mismatch(requestedTypeOf<T>());
            }
            return typed;
        } else if constexpr (SerializableEnum<T>) {
            const EnumValue* value = std::get_if<EnumValue>(&storage_);
            if (!value || value->typeName != EnumTraits<T>::name) {
                mismatch(requestedTypeOf<T>());
            }
            return static_cast<T>(value->index);
        } else if constexpr (IsStdVector<T>::value) {
            const List* list = std::get_if<List>(&storage_);
            if (!list) {
                mismatch(requestedTypeOf<T>());
            }
            T out;
            out.reserve(list->size());
            for (const DecodedValue& element : *list) {
                out.push_back(element.as<typename T::value_type>());
            }
            return out;
        } else {
            const T* value = std::get_if<T>(&storage_);
            if (!value) {
                mismatch(requestedTypeOf<T>());
            }
            return *value;
        }
    }

private:
    [[noreturn]] void mismatch(const RequestedType& expected) const;

    Storage storage_;
};

// The JSON form of a decoded value, as encode would write the value itself.
JsonValue toJsonValue(const DecodedValue& value);

} // namespace corvane
