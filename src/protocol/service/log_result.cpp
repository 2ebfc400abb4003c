/*
 * Ties the list of log entries to its single key, "entries".
 */
#include "protocol/service/log_result.h"

namespace corvane {

const FieldTable<LogResult>& LogResult::fields() {
    static const FieldTable<LogResult> table{
        field<&LogResult::entries>("entries"),
    };
    return table;
}

} // namespace corvane
