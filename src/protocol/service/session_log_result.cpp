/*
 * Holds a table with a single entry, the list of sessions, built on first use.
 */
#include "protocol/service/session_log_result.h"

namespace corvane {

const FieldTable<SessionLogResult>& SessionLogResult::fields() {
    static const FieldTable<SessionLogResult> table{
        field<&SessionLogResult::sessionLog>("sessionLog"),
    };
    return table;
}

} // namespace corvane
