#pragma once

#include "protocol/service/session_log_filter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvane {

// The user's choices in the session filter bar; "" means any endpoint or method.
struct SessionLogFilterChoice {
    std::string endpoint;
    std::string method;
    bool open = false;
    bool slow = false;
    bool error = false;
};

// The filter sent with getSessionLog: none when nothing is chosen, otherwise a new record. Open
// sessions are never combined with slow or failed ones, so "open" cancels the other two ticks.
std::shared_ptr<SessionLogFilter> makeSessionLogFilter(const SessionLogFilterChoice& choice);

// The same filter asking only for sessions older than `lastSessionLogId` (the next page back): a
// new record, the given one (which may be none) left as it is.
std::shared_ptr<SessionLogFilter> olderThan(const std::shared_ptr<SessionLogFilter>& filter,
                                            std::int64_t lastSessionLogId);

} // namespace corvane
