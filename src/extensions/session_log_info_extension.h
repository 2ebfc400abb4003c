#pragma once

#include "extensions/extended_message_log_entry.h"
#include "protocol/service/session_log_info.h"

#include <memory>
#include <vector>

namespace corvane {

// True when the session failed or one of its stream messages did; failed log entries and queries
// do not count.
bool hasError(const SessionLogInfo& session);

// One entry per message, in message order, each with the logs and queries whose sessionLogId and
// messageId match the message's. Entries without a messageId belong to no message.
std::vector<ExtendedMessageLogEntry> extendedMessageLog(const SessionLogInfo& session);

// Puts each session's logs, queries and messages in ascending order of `order`, in place. The
// sessions themselves keep the server's order. A list the reader noted in order is left as it is
// without a look at its records (see ListOrderNotes); the note is used up.
void sortSessionLogEntries(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions);

} // namespace corvane
