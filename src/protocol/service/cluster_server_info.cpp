/*
 * Gives a cluster server's field table its single entry, the id under "serverId".
 */
#include "protocol/service/cluster_server_info.h"

namespace corvane {

const FieldTable<ClusterServerInfo>& ClusterServerInfo::fields() {
    static const FieldTable<ClusterServerInfo> table{
        field<&ClusterServerInfo::serverId>("serverId"),
    };
    return table;
}

} // namespace corvane
