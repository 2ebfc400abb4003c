#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/database_migration_warning_type.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A warning about a migration step. The wire spells the last key "destrucive"; no other spelling
// is read.
struct DatabaseMigrationWarning : SerializableRecord<DatabaseMigrationWarning> {
    static constexpr std::string_view className = "DatabaseMigrationWarning";

    DatabaseMigrationWarningType type = DatabaseMigrationWarningType::tableDropped;
    std::string message;
    std::string table;
    std::vector<std::string> columns;
    bool destrucive = false;

    static const FieldTable<DatabaseMigrationWarning>& fields();
};

} // namespace corvane
