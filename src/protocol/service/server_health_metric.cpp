/*
 * Ties the members of a health reading to their text names in one static table.
 */
#include "protocol/service/server_health_metric.h"

namespace corvane {

const FieldTable<ServerHealthMetric>& ServerHealthMetric::fields() {
    static const FieldTable<ServerHealthMetric> table{
        field<&ServerHealthMetric::id>("id"),
        field<&ServerHealthMetric::name>("name"),
        field<&ServerHealthMetric::serverId>("serverId"),
        field<&ServerHealthMetric::timestamp>("timestamp"),
        field<&ServerHealthMetric::isHealthy>("isHealthy"),
        field<&ServerHealthMetric::value>("value"),
        field<&ServerHealthMetric::granularity>("granularity"),
    };
    // The reference stays valid after the call because the table is static and not a local copy.
    return table;
}

} // namespace corvane
