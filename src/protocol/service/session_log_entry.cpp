#include "protocol/service/session_log_entry.h"

#include "client/serialization/field_list.h"

namespace corvane {

namespace {

using SessionLogEntryFields =
    FieldList<SessionLogEntry, Field<&SessionLogEntry::id, "id">,
              Field<&SessionLogEntry::serverId, "serverId">, Field<&SessionLogEntry::time, "time">,
              Field<&SessionLogEntry::module, "module">, Field<&SessionLogEntry::endpoint, "endpoint">,
              Field<&SessionLogEntry::method, "method">, Field<&SessionLogEntry::duration, "duration">,
              Field<&SessionLogEntry::numQueries, "numQueries">, Field<&SessionLogEntry::slow, "slow">,
              Field<&SessionLogEntry::error, "error">, Field<&SessionLogEntry::stackTrace, "stackTrace">,
              Field<&SessionLogEntry::authenticatedUserId, "authenticatedUserId">,
              Field<&SessionLogEntry::isOpen, "isOpen">, Field<&SessionLogEntry::touched, "touched">>;

} // namespace

const FieldTable<SessionLogEntry>& SessionLogEntry::fields() {
    static const FieldTable<SessionLogEntry> table = SessionLogEntryFields::table();
    return table;
}

bool SessionLogEntry::readDirectInto(SessionLogEntry& record, StructuralCursor& in) {
    return SessionLogEntryFields::readDirect(record, in);
}

} // namespace corvane
