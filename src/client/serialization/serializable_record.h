#pragma once

#include "client/serialization/field_table.h"
#include "client/serialization/json_read.h"
#include "client/serialization/serializable_model.h"
#include "client/serialization/structural_cursor.h"

#include <simdjson.h>

#include <memory>
#include <string_view>

namespace corvane {

// The base of every record: implements SerializableModel from the record's field table.
// Derived provides
//   static constexpr std::string_view className = "LogEntry";
//   static const FieldTable<LogEntry>& fields();
template <class Derived> class SerializableRecord : public SerializableModel {
public:
    JsonObject toJson() const override { return Derived::fields().write(static_cast<const Derived&>(*this)); }
    std::string_view modelClassName() const override { return Derived::className; }

    // Reads a JSON object; any other JSON value is a TypeError (naming key when given).
    static std::shared_ptr<Derived> fromJson(simdjson::dom::element json, std::string_view key = {}) {
        auto record = std::make_shared<Derived>();
        readInto(*record, json, key);
        return record;
    }

    // Reads a JSON object into a record made beforehand.
    static void readInto(Derived& record, simdjson::dom::element json, std::string_view key = {}) {
        Derived::fields().read(record, readJsonObject(json, key));
    }

    // Reads the object at the cursor into a record made beforehand, as readInto would; false for
    // anything readInto would read otherwise or refuse (see FieldTable::readDirect).
    static bool readDirectInto(Derived& record, StructuralCursor& in) {
        return Derived::fields().readDirect(record, in);
    }
};

} // namespace corvane
