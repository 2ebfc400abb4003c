#include "protocol/service/log_entry.h"

#include "client/serialization/field_list.h"

namespace corvane {

namespace {

using LogEntryFields =
    FieldList<LogEntry, Field<&LogEntry::id, "id">, Field<&LogEntry::sessionLogId, "sessionLogId">,
              Field<&LogEntry::messageId, "messageId">, Field<&LogEntry::reference, "reference">,
              Field<&LogEntry::serverId, "serverId">, Field<&LogEntry::time, "time">,
              Field<&LogEntry::logLevel, "logLevel">, Field<&LogEntry::message, "message">,
              Field<&LogEntry::error, "error">, Field<&LogEntry::stackTrace, "stackTrace">,
              Field<&LogEntry::order, "order">>;

} // namespace

const FieldTable<LogEntry>& LogEntry::fields() {
    static const FieldTable<LogEntry> table = LogEntryFields::table();
    return table;
}

bool LogEntry::readDirectInto(LogEntry& record, StructuralCursor& in) {
    return LogEntryFields::readDirect(record, in);
}

} // namespace corvane
