/*
 * Describes a server by a string id alone and serves as the element type of ClusterInfo::servers.
 */
#pragma once

#include "client/serialization/serializable_record.h"

#include <string>
#include <string_view>

namespace corvane {

// One server of a cluster.
struct ClusterServerInfo : SerializableRecord<ClusterServerInfo> {
    static constexpr std::string_view className = "ClusterServerInfo";

    std::string serverId;

    static const FieldTable<ClusterServerInfo>& fields();
};

} // namespace corvane
