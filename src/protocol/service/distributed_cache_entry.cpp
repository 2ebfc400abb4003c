/*
 * Gives a cache entry's field table its single entry, the text under "data".
 */
#include "protocol/service/distributed_cache_entry.h"

namespace corvane {

const FieldTable<DistributedCacheEntry>& DistributedCacheEntry::fields() {
    static const FieldTable<DistributedCacheEntry> table{
        field<&DistributedCacheEntry::data>("data"),
    };
    return table;
}

} // namespace corvane
