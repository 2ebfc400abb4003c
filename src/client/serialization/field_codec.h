#pragma once

#include "client/serialization/json_extensions.h"
#include "client/serialization/json_read.h"

#include <simdjson.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane {

// What a field passes to its codec: its key (for messages) and, for enumerations, the form that
// overrides the enumeration's own.
struct FieldContext {
    std::string_view key;
    std::optional<EnumForm> enumForm;
};

template <class T> struct IsRecordPointer : std::false_type {};
template <class R>
struct IsRecordPointer<std::shared_ptr<R>> : std::bool_constant<std::is_base_of_v<SerializableModel, R>> {};

// FieldCodec<T> reads a record field of type T in place from a DOM value and writes it as JSON.
// `expected` names the JSON kind it needs, for the message of a missing key. There is one
// specialisation per field kind; a member of another type does not compile.
template <class> inline constexpr bool alwaysFalseField = false;

template <class T> struct FieldCodec {
    static_assert(alwaysFalseField<T>, "no wire form for this member type (whole numbers are std::int64_t, "
                                       "records std::shared_ptr<R>, lists std::vector<T>)");
};

template <> struct FieldCodec<std::int64_t> {
    static constexpr std::string_view expected = "int";
    static void read(simdjson::dom::element v, std::int64_t& out, const FieldContext& c) {
        out = readJsonInt(v, c.key);
    }
    static JsonValue write(std::int64_t value, const FieldContext&) { return JsonValue(value); }
};

template <> struct FieldCodec<double> {
    static constexpr std::string_view expected = "double";
    static void read(simdjson::dom::element v, double& out, const FieldContext& c) {
        out = readJsonDouble(v, c.key);
    }
    static JsonValue write(double value, const FieldContext&) { return JsonValue(value); }
};

template <> struct FieldCodec<bool> {
    static constexpr std::string_view expected = "bool";
    static void read(simdjson::dom::element v, bool& out, const FieldContext& c) {
        out = readJsonBool(v, c.key);
    }
    static JsonValue write(bool value, const FieldContext&) { return JsonValue(value); }
};

template <> struct FieldCodec<std::string> {
    static constexpr std::string_view expected = "String";
    static void read(simdjson::dom::element v, std::string& out, const FieldContext& c) {
        const std::string_view text = readJsonString(v, c.key);
        if (out.empty()) {
            out = std::string(text); // a fresh record: constructing is cheaper than replacing
        } else {
            out.assign(text);
        }
    }
    static JsonValue write(const std::string& value, const FieldContext&) { return JsonValue(value); }
};

// The value kinds with a conversion extension.
template <class T, class Extension, const char* Expected> struct ExtensionFieldCodec {
    static constexpr std::string_view expected = Expected;
    static void read(simdjson::dom::element v, T& out, const FieldContext& c) {
        out = Extension::fromJson(v, c.key);
    }
    static JsonValue write(const T& value, const FieldContext&) { return toJsonValue(value); }
};

inline constexpr char expectedString[] = "String";
inline constexpr char expectedInt[] = "int";

template <>
struct FieldCodec<DateTime> : ExtensionFieldCodec<DateTime, DateTimeJsonExtension, expectedString> {};
template <>
struct FieldCodec<Duration> : ExtensionFieldCodec<Duration, DurationJsonExtension, expectedInt> {};
template <>
struct FieldCodec<ByteData> : ExtensionFieldCodec<ByteData, ByteDataJsonExtension, expectedString> {};
template <>
struct FieldCodec<UuidValue> : ExtensionFieldCodec<UuidValue, UuidValueJsonExtension, expectedString> {};
template <> struct FieldCodec<Uri> : ExtensionFieldCodec<Uri, UriJsonExtension, expectedString> {};
template <> struct FieldCodec<BigInt> : ExtensionFieldCodec<BigInt, BigIntJsonExtension, expectedString> {};

template <SerializableEnum E> struct FieldCodec<E> {
    static constexpr std::string_view expected = EnumTraits<E>::form == EnumForm::byName ? "String" : "int";
    static EnumForm formOf(const FieldContext& c) { return c.enumForm.value_or(EnumTraits<E>::form); }
    static void read(simdjson::dom::element v, E& out, const FieldContext& c) {
        out = formOf(c) == EnumForm::byName ? enumFromName<E>(readJsonString(v, c.key))
                                            : enumFromIndex<E>(readJsonInt(v, c.key));
    }
    static JsonValue write(E value, const FieldContext& c) { return toJsonValue(value, formOf(c)); }
};

// A nested record: a JSON object read by the record's fromJson.
template <RecordType R> struct FieldCodec<std::shared_ptr<R>> {
    static constexpr std::string_view expected = "Map";
    static void read(simdjson::dom::element v, std::shared_ptr<R>& out, const FieldContext& c) {
        out = R::fromJson(v, c.key);
    }
    static JsonValue write(const std::shared_ptr<R>& value, const FieldContext&) {
        return toJsonValue(value);
    }
};

namespace detail {

// Storage for the records of one list, each made just before it is read: making them all first
// and reading them afterwards walked a block of hundreds of kilobytes twice.
template <class R> class RecordBlock {
public:
    explicit RecordBlock(std::size_t capacity)
        : items_(std::allocator<R>().allocate(capacity))
        , capacity_(capacity) {}
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;
    ~RecordBlock() {
        // Last made, first destroyed, as for an array.
        while (size_ > 0) {
            std::destroy_at(items_ + --size_);
        }
        std::allocator<R>().deallocate(items_, capacity_);
    }

    R& emplace() {
        R* record = ::new (static_cast<void*>(items_ + size_)) R;
        ++size_;
        return *record;
    }

private:
    R* items_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

} // namespace detail

// A list: a JSON array, each element read by the element's codec (JSON null is no element).
// The records of one list are made in one allocation that they share: a session log holds
// hundreds of thousands of entries, and one allocation each was the largest cost of reading them.
template <class T> struct FieldCodec<std::vector<T>> {
    static constexpr std::string_view expected = "List";
    static void read(simdjson::dom::element v, std::vector<T>& out, const FieldContext& c) {
        const simdjson::dom::array array = readJsonArray(v, c.key);
        const std::size_t size = jsonArraySize(array);
        out.clear();
        out.reserve(size);
        if constexpr (IsRecordPointer<T>::value) {
            using R = typename T::element_type;
            if (size == 0) {
                return;
            }
            const auto block = std::make_shared<detail::RecordBlock<R>>(size);
            for (simdjson::dom::element element : array) {
                if (element.is_null()) {
                    throwTypeMismatch("Null", FieldCodec<T>::expected, c.key);
                }
                R& record = block->emplace();
                R::readInto(record, element, c.key);
                out.emplace_back(block, &record);
            }
        } else {
            for (simdjson::dom::element element : array) {
                if (element.is_null()) {
                    throwTypeMismatch("Null", FieldCodec<T>::expected, c.key);
                }
                FieldCodec<T>::read(element, out.emplace_back(), c);
            }
        }
    }
    static JsonValue write(const std::vector<T>& value, const FieldContext& c) {
        JsonArray out;
        out.reserve(value.size());
        for (const auto& element : value) {
            out.push_back(FieldCodec<T>::write(element, c));
        }
        return JsonValue(std::move(out));
    }
};

// A map from text: a JSON object, entries in document order; a repeated key keeps its first place
// and takes the last value.
template <class V> struct FieldCodec<OrderedMap<std::string, V>> {
    static constexpr std::string_view expected = "Map";
    static void read(simdjson::dom::element v, OrderedMap<std::string, V>& out, const FieldContext& c) {
        const simdjson::dom::object object = readJsonObject(v, c.key);
        std::vector<std::pair<std::string, V>> entries;
        std::unordered_map<std::string_view, std::size_t> seen;
        for (auto [key, value] : object) {
            if (value.is_null()) {
                throwTypeMismatch("Null", FieldCodec<V>::expected, c.key);
            }
            V item{};
            FieldCodec<V>::read(value, item, c);
            auto [it, inserted] = seen.emplace(key, entries.size());
            if (inserted) {
                entries.emplace_back(std::string(key), std::move(item));
            } else {
                entries[it->second].second = std::move(item);
            }
        }
        out = OrderedMap<std::string, V>::fromDistinctEntries(std::move(entries));
    }
    static JsonValue write(const OrderedMap<std::string, V>& value, const FieldContext& c) {
        JsonObject out;
        out.reserve(value.size());
        for (const auto& [key, item] : value) {
            out.push_back(JsonMember{key, FieldCodec<V>::write(item, c)});
        }
        return JsonValue(std::move(out));
    }
};

} // namespace corvane
