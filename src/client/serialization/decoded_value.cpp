/*
 * Names the kind a decoded value holds, writes it as JSON and reports failed conversions. Both
 * kindName and toJsonValue dispatch on the active alternative of the storage variant, so a new
 * alternative must be handled by each. When as<T>() finds another kind it ends in mismatch, which
 * takes the actual kind from kindName.
 */
#include "client/serialization/decoded_value.h"

namespace corvane {

DecodedValue::Record DecodedValue::record() const {
    const Record* record = std::get_if<Record>(&storage_);
    // Another kind gives null rather than an exception; a record is shared with the caller, not
    // cloned.
    return record ? *record : nullptr;
}

std::string DecodedValue::kindName() const {
    struct Namer {
        std::string operator()(std::monostate) const { return "Null"; }
        std::string operator()(std::int64_t) const { return "int"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "String"; }
        std::string operator()(bool) const { return "bool"; }
        std::string operator()(const DateTime&) const { return "DateTime"; }
        std::string operator()(const ByteData&) const { return "ByteData"; }
        std::string operator()(Duration) const { return "Duration"; }
        std::string operator()(const UuidValue&) const { return "UuidValue"; }
        std::string operator()(const Uri&) const { return "Uri"; }
        std::string operator()(const BigInt&) const { return "BigInt"; }
        std::string operator()(const Vector&) const { return "Vector"; }
        std::string operator()(const HalfVector&) const { return "HalfVector"; }
        std::string operator()(const SparseVector&) const { return "SparseVector"; }
        std::string operator()(const Bit&) const { return "Bit"; }
        std::string operator()(const EnumValue& v) const { return std::string(v.typeName); }
        // Dereferencing relies on the constructor, which stores a null record pointer as absent.
        std::string operator()(const Record& r) const { return std::string(r->modelClassName()); }
        std::string operator()(const List&) const { return "List"; }
        std::string operator()(const TextMap&) const { return "Map"; }
    };
    return std::visit(Namer{}, storage_);
}

JsonValue toJsonValue(const DecodedValue& value) {
    return std::visit(
        [](const auto& v) -> JsonValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return JsonValue();
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                // The form was fixed at construction from EnumTraits: with names debug, info,
                // warning, the third value becomes 2 by index or "warning" by name.
                return v.form == EnumForm::byName ? JsonValue(v.name) : JsonValue(v.index);
            } else {
                return toJsonValue(v);
            }
        },
        value.storage());
}

// Must not return, since as<T>() dereferences its null pointer right after this call.
void DecodedValue::mismatch(const RequestedType& expected) const {
    throwTypeMismatch(kindName(), expected.toString());
}

} // namespace corvane
