/*
 * Pairs the members of a query log entry with their keys, in a table built on first call.
 */
#include "protocol/service/query_log_entry.h"

namespace corvane {

const FieldTable<QueryLogEntry>& QueryLogEntry::fields() {
    // error and stackTrace share a type, as do sessionLogId and order, so the compiler would not
    // notice exchanged keys.
    static const FieldTable<QueryLogEntry> table{
        field<&QueryLogEntry::id>("id"),
        field<&QueryLogEntry::serverId>("serverId"),
        field<&QueryLogEntry::sessionLogId>("sessionLogId"),
        field<&QueryLogEntry::messageId>("messageId"),
        field<&QueryLogEntry::query>("query"),
        field<&QueryLogEntry::duration>("duration"),
        field<&QueryLogEntry::numRows>("numRows"),
        field<&QueryLogEntry::error>("error"),
        field<&QueryLogEntry::stackTrace>("stackTrace"),
        field<&QueryLogEntry::slow>("slow"),
        field<&QueryLogEntry::order>("order"),
    };
    return table;
}

} // namespace corvane
