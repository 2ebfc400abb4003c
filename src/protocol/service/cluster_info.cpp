/*
 * Maps the server list, the record's only data, to the key "servers".
 */
#include "protocol/service/cluster_info.h"

namespace corvane {

const FieldTable<ClusterInfo>& ClusterInfo::fields() {
    static const FieldTable<ClusterInfo> table{
        field<&ClusterInfo::servers>("servers"),
    };
    return table;
}

} // namespace corvane
