/*
 * Maps a module's migration version to its keys; id and timestamp are optional, while module and
 * version are plain strings.
 */
#include "protocol/service/database_migration_version.h"

namespace corvane {

const FieldTable<DatabaseMigrationVersion>& DatabaseMigrationVersion::fields() {
    static const FieldTable<DatabaseMigrationVersion> table{
        field<&DatabaseMigrationVersion::id>("id"),
        field<&DatabaseMigrationVersion::module>("module"),
        field<&DatabaseMigrationVersion::version>("version"),
        field<&DatabaseMigrationVersion::timestamp>("timestamp"),
    };
    return table;
}

} // namespace corvane
