/*
 * Names the two lists of the health answer in a table that later calls reuse.
 */
#include "protocol/service/server_health_result.h"

namespace corvane {

const FieldTable<ServerHealthResult>& ServerHealthResult::fields() {
    static const FieldTable<ServerHealthResult> table{
        field<&ServerHealthResult::metrics>("metrics"),
        field<&ServerHealthResult::connectionInfos>("connectionInfos"),
    };
    return table;
}

} // namespace corvane
