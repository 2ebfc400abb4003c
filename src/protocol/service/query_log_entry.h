#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One database query run during a session.
struct QueryLogEntry : SerializableRecord<QueryLogEntry> {
    static constexpr std::string_view className = "QueryLogEntry";

    std::optional<std::int64_t> id;
    std::string serverId;
    std::int64_t sessionLogId = 0;
    // Optional, so that a query without a message id stays distinct from one whose id is 0.
    std::optional<std::int64_t> messageId;
    std::string query;
    double duration = 0; // seconds
    std::optional<std::int64_t> numRows;
    std::optional<std::string> error;
    std::optional<std::string> stackTrace;
    bool slow = false;
    std::int64_t order = 0; // position within the session

    static const FieldTable<QueryLogEntry>& fields();
    // Read by its compiled field list (see FieldList) rather than through the table.
    static bool readDirectInto(QueryLogEntry& record, StructuralCursor& in);
};

} // namespace corvane
