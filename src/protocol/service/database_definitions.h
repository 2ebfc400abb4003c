#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/database_migration_version.h"
#include "protocol/service/table_definition.h"

#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

// The tables the code expects next to those the database has, with the installed and the
// newest available migrations.
struct DatabaseDefinitions : SerializableRecord<DatabaseDefinitions> {
    static constexpr std::string_view className = "DatabaseDefinitions";

    std::vector<std::shared_ptr<TableDefinition>> target;
    std::vector<std::shared_ptr<TableDefinition>> live;
    std::vector<std::shared_ptr<DatabaseMigrationVersion>> installedMigrations;
    std::vector<std::shared_ptr<DatabaseMigrationVersion>> latestAvailableMigrations;

    static const FieldTable<DatabaseDefinitions>& fields();
};

} // namespace corvane
