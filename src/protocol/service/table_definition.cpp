/*
 * Ties the members of a table's definition to their text names.
 */
#include "protocol/service/table_definition.h"

namespace corvane {

const FieldTable<TableDefinition>& TableDefinition::fields() {
    // Built on the first call and kept until static objects are destroyed at exit, so callers may
    // hold the reference without owning anything.
    static const FieldTable<TableDefinition> table{
        field<&TableDefinition::name>("name"),
        field<&TableDefinition::dartName>("dartName"),
        field<&TableDefinition::module>("module"),
        field<&TableDefinition::schema>("schema"),
        field<&TableDefinition::tableSpace>("tableSpace"),
        field<&TableDefinition::columns>("columns"),
        field<&TableDefinition::foreignKeys>("foreignKeys"),
        field<&TableDefinition::indexes>("indexes"),
        field<&TableDefinition::managed>("managed"),
    };
    return table;
}

} // namespace corvane
