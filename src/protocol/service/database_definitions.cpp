/*
 * Maps four lists to keys: two of TableDefinition and two of DatabaseMigrationVersion. The shared
 * element types make each pair directly comparable.
 */
#include "protocol/service/database_definitions.h"

namespace corvane {

const FieldTable<DatabaseDefinitions>& DatabaseDefinitions::fields() {
    static const FieldTable<DatabaseDefinitions> table{
        field<&DatabaseDefinitions::target>("target"),
        field<&DatabaseDefinitions::live>("live"),
        field<&DatabaseDefinitions::installedMigrations>("installedMigrations"),
        field<&DatabaseDefinitions::latestAvailableMigrations>("latestAvailableMigrations"),
    };
    return table;
}

} // namespace corvane
