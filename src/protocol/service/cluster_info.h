/*
 * Wraps a list of server records in one serializable record.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/cluster_server_info.h"

#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

// The servers that form a cluster.
struct ClusterInfo : SerializableRecord<ClusterInfo> {
    static constexpr std::string_view className = "ClusterInfo";

    // Copying the record copies the pointers, so both copies then share the same ClusterServerInfo
    // objects.
    std::vector<std::shared_ptr<ClusterServerInfo>> servers;

    static const FieldTable<ClusterInfo>& fields();
};

} // namespace corvane
