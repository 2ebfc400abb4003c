#pragma once

#include "client/serialization/serializable_record.h"

#include <string>
#include <string_view>

namespace corvane {

// One value of the distributed cache, in its serialized text form.
struct DistributedCacheEntry : SerializableRecord<DistributedCacheEntry> {
    static constexpr std::string_view className = "DistributedCacheEntry";

    std::string data;

    static const FieldTable<DistributedCacheEntry>& fields();
};

} // namespace corvane
