/*
 * Describes a session record as a table of members and their text names, in the order of the
 * struct.
 */
#include "protocol/service/session_log_entry.h"

namespace corvane {

const FieldTable<SessionLogEntry>& SessionLogEntry::fields() {
    // Entries refer to members by pointer, so renaming or removing one in the struct stops the
    // build here, while a new one has to be added by hand.
    static const FieldTable<SessionLogEntry> table{
        field<&SessionLogEntry::id>("id"),
        field<&SessionLogEntry::serverId>("serverId"),
        field<&SessionLogEntry::time>("time"),
        field<&SessionLogEntry::module>("module"),
        field<&SessionLogEntry::endpoint>("endpoint"),
        field<&SessionLogEntry::method>("method"),
        field<&SessionLogEntry::duration>("duration"),
        field<&SessionLogEntry::numQueries>("numQueries"),
        field<&SessionLogEntry::slow>("slow"),
        field<&SessionLogEntry::error>("error"),
        field<&SessionLogEntry::stackTrace>("stackTrace"),
        field<&SessionLogEntry::authenticatedUserId>("authenticatedUserId"),
        field<&SessionLogEntry::isOpen>("isOpen"),
        field<&SessionLogEntry::touched>("touched"),
    };
    return table;
}

} // namespace corvane
