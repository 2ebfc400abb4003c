#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// How full one of the server's caches is; keys only when the server lists them.
struct CacheInfo : SerializableRecord<CacheInfo> {
    static constexpr std::string_view className = "CacheInfo";

    std::int64_t numEntries = 0;
    std::int64_t maxEntries = 0;
    std::optional<std::vector<std::string>> keys;

    static const FieldTable<CacheInfo>& fields();
};

} // namespace corvane
