#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One session: a method call, a stream or a future call.
struct SessionLogEntry : SerializableRecord<SessionLogEntry> {
    static constexpr std::string_view className = "SessionLogEntry";

    std::optional<std::int64_t> id;
    std::string serverId;
    DateTime time; // when the session started
    std::optional<std::string> module;
    std::optional<std::string> endpoint;
    std::optional<std::string> method;
    std::optional<double> duration; // seconds
    std::optional<std::int64_t> numQueries;
    std::optional<bool> slow;
    std::optional<std::string> error;
    std::optional<std::string> stackTrace;
    std::optional<std::int64_t> authenticatedUserId;
    std::optional<bool> isOpen;
    DateTime touched; // when the session record was last updated

    static const FieldTable<SessionLogEntry>& fields();
    // Read by its compiled field list (see FieldList) rather than through the table.
    static bool readDirectInto(SessionLogEntry& record, StructuralCursor& in);
};

} // namespace corvane
