/*
 * Maps a migration warning's members to their keys. The last key is a string literal of its own,
 * and its spelling has to stay even if the member is renamed.
 */
#include "protocol/service/database_migration_warning.h"

namespace corvane {

const FieldTable<DatabaseMigrationWarning>& DatabaseMigrationWarning::fields() {
    static const FieldTable<DatabaseMigrationWarning> table{
        field<&DatabaseMigrationWarning::type>("type"),
        field<&DatabaseMigrationWarning::message>("message"),
        field<&DatabaseMigrationWarning::table>("table"),
        field<&DatabaseMigrationWarning::columns>("columns"),
        field<&DatabaseMigrationWarning::destrucive>("destrucive"),
    };
    return table;
}

} // namespace corvane
