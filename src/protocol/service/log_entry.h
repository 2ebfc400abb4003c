#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"
#include "protocol/service/log_level.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One log line written during a session.
struct LogEntry : SerializableRecord<LogEntry> {
    static constexpr std::string_view className = "LogEntry";

    std::optional<std::int64_t> id;
    std::int64_t sessionLogId = 0;
    std::optional<std::int64_t> messageId; // the stream message it was written in
    std::optional<std::string> reference;
    std::string serverId;
    DateTime time;
    LogLevel logLevel = LogLevel::debug;
    std::string message;
    std::optional<std::string> error;
    std::optional<std::string> stackTrace;
    std::int64_t order = 0; // position within the session

    static const FieldTable<LogEntry>& fields();
    // Read by its compiled field list (see FieldList) rather than through the table.
    static bool readDirectInto(LogEntry& record, StructuralCursor& in);
};

} // namespace corvane
