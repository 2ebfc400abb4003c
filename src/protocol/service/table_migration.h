/*
 * Collects the changes to one table in separate lists, one for each pairing of an action with a
 * kind of object.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/column_definition.h"
#include "protocol/service/column_migration.h"
#include "protocol/service/database_migration_warning.h"
#include "protocol/service/foreign_key_definition.h"
#include "protocol/service/index_definition.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The changes a migration makes to one table.
struct TableMigration : SerializableRecord<TableMigration> {
    static constexpr std::string_view className = "TableMigration";

    std::string name;
    std::optional<std::string> dartName;
    std::optional<std::string> module;
    std::string schema;
    std::vector<std::shared_ptr<ColumnDefinition>> addColumns;
    // Deletions carry names alone, as do those of indexes and foreign keys below, whereas
    // additions carry whole definitions.
    std::vector<std::string> deleteColumns;
    // A changed column has a record type of its own, ColumnMigration, and not the ColumnDefinition
    // used for added ones.
    std::vector<std::shared_ptr<ColumnMigration>> modifyColumns;
    std::vector<std::shared_ptr<IndexDefinition>> addIndexes;
    std::vector<std::string> deleteIndexes;
    std::vector<std::shared_ptr<ForeignKeyDefinition>> addForeignKeys;
    std::vector<std::string> deleteForeignKeys;
    // Empty by default, like the lists of changes above.
    std::vector<std::shared_ptr<DatabaseMigrationWarning>> warnings;

    static const FieldTable<TableMigration>& fields();
};

} // namespace corvane
