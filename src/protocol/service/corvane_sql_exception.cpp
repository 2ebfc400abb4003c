/*
 * Maps the database's error text and the failed statement to the keys "message" and "sql".
 */
#include "protocol/service/corvane_sql_exception.h"

namespace corvane {

const FieldTable<CorvaneSqlException>& CorvaneSqlException::fields() {
    static const FieldTable<CorvaneSqlException> table{
        field<&CorvaneSqlException::message>("message"),
        field<&CorvaneSqlException::sql>("sql"),
    };
    return table;
}

} // namespace corvane
