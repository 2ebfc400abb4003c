/*
 * Records a module name with its version as text, plus an optional id and time.
 */
#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The migration version installed for one module.
struct DatabaseMigrationVersion : SerializableRecord<DatabaseMigrationVersion> {
    static constexpr std::string_view className = "DatabaseMigrationVersion";

    std::optional<std::int64_t> id;
    std::string module;
    std::string version;
    // Empty when no time is given, so it has to be tested before it is read.
    std::optional<DateTime> timestamp;

    static const FieldTable<DatabaseMigrationVersion>& fields();
};

} // namespace corvane
