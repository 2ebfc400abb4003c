/*
 * Groups the readings of health checks and of connection counts in one record, as two separate
 * lists.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/server_health_connection_info.h"
#include "protocol/service/server_health_metric.h"

#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

// The answer of getHealthData.
struct ServerHealthResult : SerializableRecord<ServerHealthResult> {
    static constexpr std::string_view className = "ServerHealthResult";

    // Copying the result copies the pointers, so both copies then share the same metric objects.
    std::vector<std::shared_ptr<ServerHealthMetric>> metrics;
    std::vector<std::shared_ptr<ServerHealthConnectionInfo>> connectionInfos;

    static const FieldTable<ServerHealthResult>& fields();
};

} // namespace corvane
