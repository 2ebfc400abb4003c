/*
 * Names the session and its three lists in one table, which is built on first use and then shared.
 */
#include "protocol/service/session_log_info.h"

namespace corvane {

const FieldTable<SessionLogInfo>& SessionLogInfo::fields() {
    static const FieldTable<SessionLogInfo> table{
        field<&SessionLogInfo::sessionLogEntry>("sessionLogEntry"),
        field<&SessionLogInfo::queries>("queries"),
        field<&SessionLogInfo::logs>("logs"),
        field<&SessionLogInfo::messages>("messages"),
    };
    return table;
}

} // namespace corvane
