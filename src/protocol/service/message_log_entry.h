#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One message handled in a streaming session.
struct MessageLogEntry : SerializableRecord<MessageLogEntry> {
    static constexpr std::string_view className = "MessageLogEntry";

    std::optional<std::int64_t> id;
    std::int64_t sessionLogId = 0;
    std::string serverId;
    // Required here, while a LogEntry may have no message id.
    std::int64_t messageId = 0;
    std::string endpoint;
    std::string messageName;
    double duration = 0; // seconds
    std::optional<std::string> error;
    std::optional<std::string> stackTrace;
    // A stored flag; nothing in this record derives it from duration.
    bool slow = false;
    std::int64_t order = 0; // position within the session

    static const FieldTable<MessageLogEntry>& fields();
    // Read by its compiled field list (see FieldList) rather than through the table.
    static bool readDirectInto(MessageLogEntry& record, StructuralCursor& in);
};

} // namespace corvane
