#pragma once

#include "protocol/service/session_log_info.h"

#include <cstddef>
#include <string>

namespace corvane {

// One line that tells a session apart when pasted into a chat or an issue:
//   2024-03-05 14:07:09 orders.placeOrder #1234: 1.23 s, 3 queries, 5 log entries, slow, error: Boom
// The time is local and the duration has two decimals, as in the session table. An open session
// without a duration reads "open"; messages are counted only for sessions that have some. The
// session's own error comes first, else the first failed message's ("error in chat.Post: ...").
// Line breaks and tabs in an error become single spaces; an error longer than
// kSummaryErrorLength characters is cut and ends in "…".
std::string sessionSummaryLine(const SessionLogInfo& session);

inline constexpr std::size_t kSummaryErrorLength = 200;

} // namespace corvane
