/*
 * Groups three cache records, each held through its own shared pointer.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/cache_info.h"

#include <memory>
#include <string_view>

namespace corvane {

// The server's three caches.
struct CachesInfo : SerializableRecord<CachesInfo> {
    static constexpr std::string_view className = "CachesInfo";

    // Null in a default-constructed record, like the two pointers below, so check before
    // dereferencing.
    std::shared_ptr<CacheInfo> local;
    std::shared_ptr<CacheInfo> localPrio;
    std::shared_ptr<CacheInfo> global;

    static const FieldTable<CachesInfo>& fields();
};

} // namespace corvane
