/*
 * Maps two counts and an optional key list, where an absent list differs from an empty one.
 */
#include "protocol/service/cache_info.h"

namespace corvane {

const FieldTable<CacheInfo>& CacheInfo::fields() {
    static const FieldTable<CacheInfo> table{
        field<&CacheInfo::numEntries>("numEntries"),
        field<&CacheInfo::maxEntries>("maxEntries"),
        field<&CacheInfo::keys>("keys"),
    };
    return table;
}

} // namespace corvane
