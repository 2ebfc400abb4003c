/*
 * Maps a column change to keys, with the three change flags as separate entries beside the column
 * name and the optional new default.
 */
#include "protocol/service/column_migration.h"

namespace corvane {

const FieldTable<ColumnMigration>& ColumnMigration::fields() {
    static const FieldTable<ColumnMigration> table{
        field<&ColumnMigration::columnName>("columnName"),
        field<&ColumnMigration::addNullable>("addNullable"),
        field<&ColumnMigration::removeNullable>("removeNullable"),
        field<&ColumnMigration::changeDefault>("changeDefault"),
        field<&ColumnMigration::newDefault>("newDefault"),
    };
    return table;
}

} // namespace corvane
