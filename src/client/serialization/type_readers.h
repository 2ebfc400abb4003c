#pragma once

#include "client/serialization/decoded_value.h"
#include "client/serialization/json_read.h"
#include "client/serialization/requested_type.h"

#include <simdjson.h>

#include <optional>
#include <string_view>
#include <unordered_map>

namespace corvane {

// The plain types a registry knows, by name, each with its reader: records from JSON objects,
// enumerations from their index or name.
//   static const TypeReaders readers = TypeReaders().addRecord<LogEntry>().addEnum<LogLevel>();
class TypeReaders {
public:
    using Reader = DecodedValue (*)(simdjson::dom::element);

    template <RecordType R> TypeReaders& addRecord() {
        readers_[R::className] = [](simdjson::dom::element value) {
            return DecodedValue(R::fromJson(value));
        };
        return *this;
    }

    template <SerializableEnum E> TypeReaders& addEnum() {
        readers_[EnumTraits<E>::name] = [](simdjson::dom::element value) {
            if constexpr (EnumTraits<E>::form == EnumForm::byName) {
                return DecodedValue(enumFromName<E>(readJsonString(value)));
            } else {
                return DecodedValue(enumFromIndex<E>(readJsonInt(value)));
            }
        };
        return *this;
    }

    bool contains(std::string_view name) const { return readers_.contains(name); }

    // A registered type, plain or nullable: JSON null is absent for the nullable form and a
    // TypeError for the plain one. Empty when type is no registered name (lists and maps never are).
    std::optional<DecodedValue> read(simdjson::dom::element value, const RequestedType& type) const {
        if (!type.arguments().empty()) {
            return std::nullopt;
        }
        const auto it = readers_.find(type.name());
        if (it == readers_.end()) {
            return std::nullopt;
        }
        if (value.is_null()) {
            if (type.isNullable()) {
                return DecodedValue();
            }
            throwTypeMismatch("Null", type.toString());
        }
        return it->second(value);
    }

private:
    std::unordered_map<std::string_view, Reader> readers_;
};

} // namespace corvane
