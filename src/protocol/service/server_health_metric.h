#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One reading of one health check on one server.
struct ServerHealthMetric : SerializableRecord<ServerHealthMetric> {
    static constexpr std::string_view className = "ServerHealthMetric";

    std::optional<std::int64_t> id;
    std::string name; // the health check
    std::string serverId;
    DateTime timestamp; // start of the period covered
    bool isHealthy = false;
    double value = 0;
    std::int64_t granularity = 0; // length of the period covered, in minutes

    static const FieldTable<ServerHealthMetric>& fields();
};

} // namespace corvane
