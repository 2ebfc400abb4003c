/*
 * Maps the error text and the optional query, which is an empty optional when no query is given.
 */
#include "protocol/service/bulk_data_exception.h"

namespace corvane {

const FieldTable<BulkDataException>& BulkDataException::fields() {
    static const FieldTable<BulkDataException> table{
        field<&BulkDataException::message>("message"),
        field<&BulkDataException::query>("query"),
    };
    return table;
}

} // namespace corvane
