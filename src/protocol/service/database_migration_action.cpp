/*
 * Maps a migration step's type and its possible payloads to keys.
 */
#include "protocol/service/database_migration_action.h"

namespace corvane {

const FieldTable<DatabaseMigrationAction>& DatabaseMigrationAction::fields() {
    // The two record pointers may be null, hence optionalRecordField; deleteTable is a
    // std::optional and goes through field.
    static const FieldTable<DatabaseMigrationAction> table{
        field<&DatabaseMigrationAction::type>("type"),
        field<&DatabaseMigrationAction::deleteTable>("deleteTable"),
        optionalRecordField<&DatabaseMigrationAction::alterTable>("alterTable"),
        optionalRecordField<&DatabaseMigrationAction::createTable>("createTable"),
    };
    return table;
}

} // namespace corvane
