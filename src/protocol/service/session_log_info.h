#pragma once

#include "client/serialization/list_order_notes.h"
#include "client/serialization/serializable_record.h"
#include "protocol/service/log_entry.h"
#include "protocol/service/message_log_entry.h"
#include "protocol/service/query_log_entry.h"
#include "protocol/service/session_log_entry.h"

#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

// One session with its queries, log entries and stream messages.
struct SessionLogInfo : SerializableRecord<SessionLogInfo> {
    static constexpr std::string_view className = "SessionLogInfo";

    std::shared_ptr<SessionLogEntry> sessionLogEntry;
    std::vector<std::shared_ptr<QueryLogEntry>> queries;
    std::vector<std::shared_ptr<LogEntry>> logs;
    std::vector<std::shared_ptr<MessageLogEntry>> messages;
    // Which of the lists above came in order from the reader; not part of the record's JSON.
    ListOrderNotes listOrder;

    static const FieldTable<SessionLogInfo>& fields();
    // Read by its compiled field list (see FieldList) rather than through the table.
    static bool readDirectInto(SessionLogInfo& record, StructuralCursor& in);
};

} // namespace corvane
