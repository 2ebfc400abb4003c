/*
 * Ties the parts of a table's migration to their text names.
 */
#include "protocol/service/table_migration.h"

namespace corvane {

const FieldTable<TableMigration>& TableMigration::fields() {
    // The lists for adding, deleting and modifying have entries of their own, so a new kind of
    // change needs both a member in the struct and a line here. The table is built once, on the
    // first call.
    static const FieldTable<TableMigration> table{
        field<&TableMigration::name>("name"),
        field<&TableMigration::dartName>("dartName"),
        field<&TableMigration::module>("module"),
        field<&TableMigration::schema>("schema"),
        field<&TableMigration::addColumns>("addColumns"),
        field<&TableMigration::deleteColumns>("deleteColumns"),
        field<&TableMigration::modifyColumns>("modifyColumns"),
        field<&TableMigration::addIndexes>("addIndexes"),
        field<&TableMigration::deleteIndexes>("deleteIndexes"),
        field<&TableMigration::addForeignKeys>("addForeignKeys"),
        field<&TableMigration::deleteForeignKeys>("deleteForeignKeys"),
        field<&TableMigration::warnings>("warnings"),
    };
    return table;
}

} // namespace corvane
