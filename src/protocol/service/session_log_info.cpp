#include "protocol/service/session_log_info.h"

#include "client/serialization/field_list.h"

namespace corvane {

namespace {

using SessionLogInfoFields =
    FieldList<SessionLogInfo, Field<&SessionLogInfo::sessionLogEntry, "sessionLogEntry">,
              Field<&SessionLogInfo::queries, "queries">, Field<&SessionLogInfo::logs, "logs">,
              Field<&SessionLogInfo::messages, "messages">>;

} // namespace

const FieldTable<SessionLogInfo>& SessionLogInfo::fields() {
    static const FieldTable<SessionLogInfo> table = SessionLogInfoFields::table();
    return table;
}

bool SessionLogInfo::readDirectInto(SessionLogInfo& record, StructuralCursor& in) {
    return SessionLogInfoFields::readDirect(record, in);
}

} // namespace corvane
