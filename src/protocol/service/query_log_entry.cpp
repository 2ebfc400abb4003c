#include "protocol/service/query_log_entry.h"

#include "client/serialization/field_list.h"

namespace corvane {

namespace {

using QueryLogEntryFields =
    FieldList<QueryLogEntry, Field<&QueryLogEntry::id, "id">, Field<&QueryLogEntry::serverId, "serverId">,
              Field<&QueryLogEntry::sessionLogId, "sessionLogId">,
              Field<&QueryLogEntry::messageId, "messageId">, Field<&QueryLogEntry::query, "query">,
              Field<&QueryLogEntry::duration, "duration">, Field<&QueryLogEntry::numRows, "numRows">,
              Field<&QueryLogEntry::error, "error">, Field<&QueryLogEntry::stackTrace, "stackTrace">,
              Field<&QueryLogEntry::slow, "slow">, Field<&QueryLogEntry::order, "order">>;

} // namespace

const FieldTable<QueryLogEntry>& QueryLogEntry::fields() {
    static const FieldTable<QueryLogEntry> table = QueryLogEntryFields::table();
    return table;
}

bool QueryLogEntry::readDirectInto(QueryLogEntry& record, StructuralCursor& in) {
    return QueryLogEntryFields::readDirect(record, in);
}

} // namespace corvane
