#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/database_migration_action.h"
#include "protocol/service/database_migration_warning.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

// A migration: its steps, its warnings and the migration API version it was made for.
struct DatabaseMigration : SerializableRecord<DatabaseMigration> {
    static constexpr std::string_view className = "DatabaseMigration";

    std::vector<std::shared_ptr<DatabaseMigrationAction>> actions;
    std::vector<std::shared_ptr<DatabaseMigrationWarning>> warnings;
    std::int64_t migrationApiVersion = 0;

    static const FieldTable<DatabaseMigration>& fields();
};

} // namespace corvane
