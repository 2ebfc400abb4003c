#pragma once

#include "client/serialization/json_value.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace corvane {

// The interface of every wire record. Records are plain structs that the program may change in
// place; they are held by std::shared_ptr, have no copy and no equality (cells compare them by
// identity). Derive records from SerializableRecord<T>, which implements this from a field table.
class SerializableModel {
public:
    SerializableModel() = default;
    SerializableModel(const SerializableModel&) = delete;
    SerializableModel& operator=(const SerializableModel&) = delete;
    virtual ~SerializableModel() = default;

    // The record's JSON object: its fields in table order, absent optional fields left out.
    virtual JsonObject toJson() const = 0;
    // The record's type name, as in class-name envelopes ("LogEntry").
    virtual std::string_view modelClassName() const = 0;

    // The text form: the compact JSON of toJson().
    std::string toString() const;
};

template <class R>
concept RecordType = std::is_base_of_v<SerializableModel, R>;

} // namespace corvane
