/*
 * Maps three CacheInfo pointers to keys, so each cache appears as a nested record of its own.
 */
#include "protocol/service/caches_info.h"

namespace corvane {

const FieldTable<CachesInfo>& CachesInfo::fields() {
    static const FieldTable<CachesInfo> table{
        field<&CachesInfo::local>("local"),
        field<&CachesInfo::localPrio>("localPrio"),
        field<&CachesInfo::global>("global"),
    };
    return table;
}

} // namespace corvane
