/*
 * Pairs the members of a log line with their keys, in a table built on first call.
 */
#include "protocol/service/log_entry.h"

namespace corvane {

const FieldTable<LogEntry>& LogEntry::fields() {
    // Several members are optional text or integers, so a key put on the wrong line would compile
    // and mix up their values.
    static const FieldTable<LogEntry> table{
        field<&LogEntry::id>("id"),
        field<&LogEntry::sessionLogId>("sessionLogId"),
        field<&LogEntry::messageId>("messageId"),
        field<&LogEntry::reference>("reference"),
        field<&LogEntry::serverId>("serverId"),
        field<&LogEntry::time>("time"),
        field<&LogEntry::logLevel>("logLevel"),
        field<&LogEntry::message>("message"),
        field<&LogEntry::error>("error"),
        field<&LogEntry::stackTrace>("stackTrace"),
        field<&LogEntry::order>("order"),
    };
    return table;
}

} // namespace corvane
