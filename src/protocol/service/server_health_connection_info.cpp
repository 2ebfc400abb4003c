/*
 * Ties the counts, the server and the period of a connection reading to their text names.
 */
#include "protocol/service/server_health_connection_info.h"

namespace corvane {

const FieldTable<ServerHealthConnectionInfo>& ServerHealthConnectionInfo::fields() {
    // A member added to the struct needs an entry here too, since the table holds only what is
    // listed.
    static const FieldTable<ServerHealthConnectionInfo> table{
        field<&ServerHealthConnectionInfo::id>("id"),
        field<&ServerHealthConnectionInfo::serverId>("serverId"),
        field<&ServerHealthConnectionInfo::timestamp>("timestamp"),
        field<&ServerHealthConnectionInfo::active>("active"),
        field<&ServerHealthConnectionInfo::closing>("closing"),
        field<&ServerHealthConnectionInfo::idle>("idle"),
        field<&ServerHealthConnectionInfo::granularity>("granularity"),
    };
    return table;
}

} // namespace corvane
