/*
 * Pairs the members of a foreign key with their serialized keys, in a table built on first call
 * and shared afterwards.
 */
#include "protocol/service/foreign_key_definition.h"

namespace corvane {

const FieldTable<ForeignKeyDefinition>& ForeignKeyDefinition::fields() {
    // columns and referenceColumns share a type, as do onUpdate and onDelete, so swapped keys
    // would still compile.
    static const FieldTable<ForeignKeyDefinition> table{
        field<&ForeignKeyDefinition::constraintName>("constraintName"),
        field<&ForeignKeyDefinition::columns>("columns"),
        field<&ForeignKeyDefinition::referenceTable>("referenceTable"),
        field<&ForeignKeyDefinition::referenceTableSchema>("referenceTableSchema"),
        field<&ForeignKeyDefinition::referenceColumns>("referenceColumns"),
        field<&ForeignKeyDefinition::onUpdate>("onUpdate"),
        field<&ForeignKeyDefinition::onDelete>("onDelete"),
        field<&ForeignKeyDefinition::matchType>("matchType"),
    };
    return table;
}

} // namespace corvane
