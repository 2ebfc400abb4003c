/*
 * Pairs the members of a scheduled call with their keys. serializedObject is carried as optional
 * text, not as a nested record, so this table does not describe its content.
 */
#include "protocol/service/future_call_entry.h"

namespace corvane {

const FieldTable<FutureCallEntry>& FutureCallEntry::fields() {
    static const FieldTable<FutureCallEntry> table{
        field<&FutureCallEntry::id>("id"),
        field<&FutureCallEntry::name>("name"),
        field<&FutureCallEntry::time>("time"),
        field<&FutureCallEntry::serializedObject>("serializedObject"),
        field<&FutureCallEntry::serverId>("serverId"),
        field<&FutureCallEntry::identifier>("identifier"),
    };
    return table;
}

} // namespace corvane
