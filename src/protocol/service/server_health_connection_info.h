#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One reading of a server's connection counts.
struct ServerHealthConnectionInfo : SerializableRecord<ServerHealthConnectionInfo> {
    static constexpr std::string_view className = "ServerHealthConnectionInfo";

    std::optional<std::int64_t> id;
    std::string serverId;
    DateTime timestamp; // start of the period covered
    std::int64_t active = 0;
    std::int64_t closing = 0;
    std::int64_t idle = 0;
    std::int64_t granularity = 0; // length of the period covered, in minutes

    static const FieldTable<ServerHealthConnectionInfo>& fields();
};

} // namespace corvane
