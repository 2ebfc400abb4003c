/*
 * Maps a migration's actions and warnings, both lists of nested records, and its API version
 * number to their keys.
 */
#include "protocol/service/database_migration.h"

namespace corvane {

const FieldTable<DatabaseMigration>& DatabaseMigration::fields() {
    static const FieldTable<DatabaseMigration> table{
        field<&DatabaseMigration::actions>("actions"),
        field<&DatabaseMigration::warnings>("warnings"),
        field<&DatabaseMigration::migrationApiVersion>("migrationApiVersion"),
    };
    return table;
}

} // namespace corvane
