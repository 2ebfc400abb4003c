/*
 * Maps a query result's headers, row text, affected row count and duration to keys; count and
 * duration are zero until set.
 */
#include "protocol/service/bulk_query_result.h"

namespace corvane {

const FieldTable<BulkQueryResult>& BulkQueryResult::fields() {
    static const FieldTable<BulkQueryResult> table{
        field<&BulkQueryResult::headers>("headers"),
        field<&BulkQueryResult::data>("data"),
        field<&BulkQueryResult::numAffectedRows>("numAffectedRows"),
        field<&BulkQueryResult::duration>("duration"),
    };
    return table;
}

} // namespace corvane
