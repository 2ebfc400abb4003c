/*
 * Maps a database description to its keys, including two lists of nested records: the table
 * definitions and the migration versions of the installed modules.
 */
#include "protocol/service/database_definition.h"

namespace corvane {

const FieldTable<DatabaseDefinition>& DatabaseDefinition::fields() {
    static const FieldTable<DatabaseDefinition> table{
        field<&DatabaseDefinition::name>("name"),
        field<&DatabaseDefinition::moduleName>("moduleName"),
        field<&DatabaseDefinition::tables>("tables"),
        field<&DatabaseDefinition::installedModules>("installedModules"),
        field<&DatabaseDefinition::migrationApiVersion>("migrationApiVersion"),
    };
    return table;
}

} // namespace corvane
