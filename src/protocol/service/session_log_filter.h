#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Which sessions getSessionLog returns.
struct SessionLogFilter : SerializableRecord<SessionLogFilter> {
    static constexpr std::string_view className = "SessionLogFilter";

    std::optional<std::string> endpoint;
    std::optional<std::string> method;
    std::optional<std::string> futureCall; // never set by this tool
    bool slow = false;
    bool error = false;
    bool open = false;
    std::optional<std::int64_t> lastSessionLogId; // never set by this tool

    static const FieldTable<SessionLogFilter>& fields();
};

} // namespace corvane
