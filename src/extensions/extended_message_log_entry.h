#pragma once

#include "protocol/service/log_entry.h"
#include "protocol/service/message_log_entry.h"
#include "protocol/service/query_log_entry.h"

#include <memory>
#include <vector>

namespace corvane {

// One stream message with the log entries and queries written while it was handled, in the
// session's order. Built on demand, never stored.
struct ExtendedMessageLogEntry {
    std::shared_ptr<MessageLogEntry> message;
    std::vector<std::shared_ptr<LogEntry>> logs;
    std::vector<std::shared_ptr<QueryLogEntry>> queries;
};

} // namespace corvane
