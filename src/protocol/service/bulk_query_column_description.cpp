/*
 * Gives a column header's field table its single entry, the column name under the key "name".
 */
#include "protocol/service/bulk_query_column_description.h"

namespace corvane {

const FieldTable<BulkQueryColumnDescription>& BulkQueryColumnDescription::fields() {
    static const FieldTable<BulkQueryColumnDescription> table{
        field<&BulkQueryColumnDescription::name>("name"),
    };
    return table;
}

} // namespace corvane
