#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A future call scheduled on a server of the cluster.
struct FutureCallEntry : SerializableRecord<FutureCallEntry> {
    static constexpr std::string_view className = "FutureCallEntry";

    std::optional<std::int64_t> id;
    std::string name;
    DateTime time;
    std::optional<std::string> serializedObject;
    std::string serverId;
    std::optional<std::string> identifier;

    static const FieldTable<FutureCallEntry>& fields();
};

} // namespace corvane
