#pragma once

#include "protocol/service/session_log_filter.h"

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

} // namespace corvane
