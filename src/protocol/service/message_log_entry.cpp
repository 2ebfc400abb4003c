/*
 * Pairs the members of a message log entry with their keys, in a table built on first call.
 */
#include "protocol/service/message_log_entry.h"

namespace corvane {

const FieldTable<MessageLogEntry>& MessageLogEntry::fields() {
    // sessionLogId, messageId and order are all plain 64-bit integers, so exchanged keys would
    // compile and yield wrong links or a wrong order.
    static const FieldTable<MessageLogEntry> table{
        field<&MessageLogEntry::id>("id"),
        field<&MessageLogEntry::sessionLogId>("sessionLogId"),
        field<&MessageLogEntry::serverId>("serverId"),
        field<&MessageLogEntry::messageId>("messageId"),
        field<&MessageLogEntry::endpoint>("endpoint"),
        field<&MessageLogEntry::messageName>("messageName"),
        field<&MessageLogEntry::duration>("duration"),
        field<&MessageLogEntry::error>("error"),
        field<&MessageLogEntry::stackTrace>("stackTrace"),
        field<&MessageLogEntry::slow>("slow"),
        field<&MessageLogEntry::order>("order"),
    };
    return table;
}

} // namespace corvane
