/*
 * Ties a nested table definition and the text of its rows to their keys.
 */
#include "protocol/service/bulk_data.h"

namespace corvane {

const FieldTable<BulkData>& BulkData::fields() {
    static const FieldTable<BulkData> table{
        field<&BulkData::tableDefinition>("tableDefinition"),
        field<&BulkData::data>("data"),
    };
    return table;
}

} // namespace corvane
