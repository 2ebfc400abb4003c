#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/database_migration_action_type.h"
#include "protocol/service/table_definition.h"
#include "protocol/service/table_migration.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One step of a migration; the table field that goes with type is the one set.
struct DatabaseMigrationAction : SerializableRecord<DatabaseMigrationAction> {
    static constexpr std::string_view className = "DatabaseMigrationAction";

    DatabaseMigrationActionType type = DatabaseMigrationActionType::createTable;
    std::optional<std::string> deleteTable;
    std::shared_ptr<TableMigration> alterTable;   // null when absent
    std::shared_ptr<TableDefinition> createTable; // null when absent

    static const FieldTable<DatabaseMigrationAction>& fields();
};

} // namespace corvane
