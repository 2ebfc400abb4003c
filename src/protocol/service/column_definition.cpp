/*
 * Maps a column's members to their keys. Each key is a string literal apart from the member name,
 * so renaming a member does not by itself change the key.
 */
#include "protocol/service/column_definition.h"

namespace corvane {

const FieldTable<ColumnDefinition>& ColumnDefinition::fields() {
    static const FieldTable<ColumnDefinition> table{
        field<&ColumnDefinition::name>("name"),
        field<&ColumnDefinition::columnType>("columnType"),
        field<&ColumnDefinition::isNullable>("isNullable"),
        field<&ColumnDefinition::columnDefault>("columnDefault"),
        field<&ColumnDefinition::dartType>("dartType"),
        field<&ColumnDefinition::vectorDimension>("vectorDimension"),
    };
    return table;
}

} // namespace corvane
