#include "protocol/service/message_log_entry.h"

#include "client/serialization/field_list.h"

namespace corvane {

namespace {

using MessageLogEntryFields = FieldList<
    MessageLogEntry, Field<&MessageLogEntry::id, "id">, Field<&MessageLogEntry::sessionLogId, "sessionLogId">,
    Field<&MessageLogEntry::serverId, "serverId">, Field<&MessageLogEntry::messageId, "messageId">,
    Field<&MessageLogEntry::endpoint, "endpoint">, Field<&MessageLogEntry::messageName, "messageName">,
    Field<&MessageLogEntry::duration, "duration">, Field<&MessageLogEntry::error, "error">,
    Field<&MessageLogEntry::stackTrace, "stackTrace">, Field<&MessageLogEntry::slow, "slow">,
    Field<&MessageLogEntry::order, "order">>;

} // namespace

const FieldTable<MessageLogEntry>& MessageLogEntry::fields() {
    static const FieldTable<MessageLogEntry> table = MessageLogEntryFields::table();
    return table;
}

bool MessageLogEntry::readDirectInto(MessageLogEntry& record, StructuralCursor& in) {
    return MessageLogEntryFields::readDirect(record, in);
}

} // namespace corvane
