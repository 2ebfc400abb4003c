/*
 * Combines a module's table definitions with installed migration versions in one record.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/database_migration_version.h"
#include "protocol/service/table_definition.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The tables of one module's database and the migration versions installed in it.
struct DatabaseDefinition : SerializableRecord<DatabaseDefinition> {
    static constexpr std::string_view className = "DatabaseDefinition";

    // Optional, unlike moduleName below, which is a plain string with no separate absent state.
    std::optional<std::string> name;
    std::string moduleName;
    // Elements are shared pointers, so copies of this record refer to the same TableDefinition
    // objects.
    std::vector<std::shared_ptr<TableDefinition>> tables;
    std::vector<std::shared_ptr<DatabaseMigrationVersion>> installedModules;
    std::int64_t migrationApiVersion = 0;

    static const FieldTable<DatabaseDefinition>& fields();
};

} // namespace corvane
