/*
 * Turns the filter bar's choices into the filter record for a request, or null when they restrict
 * nothing.
 */
#include "extensions/session_log_filter_rule.h"

namespace corvane {

std::shared_ptr<SessionLogFilter> makeSessionLogFilter(const SessionLogFilterChoice& choice) {
    // Ticks cancelled by "open" are cleared first, so the record never carries them.
    const bool slow = choice.slow && !choice.open;
    const bool error = choice.error && !choice.open;
    if (choice.endpoint.empty() && choice.method.empty() && !slow && !error && !choice.open) {
        return nullptr;
    }
    auto filter = std::make_shared<SessionLogFilter>();
    // An empty choice leaves the field as a new record has it.
    if (!choice.endpoint.empty()) {
        filter->endpoint = choice.endpoint;
    }
    if (!choice.method.empty()) {
        filter->method = choice.method;
    }
    filter->slow = slow;
    filter->error = error;
    filter->open = choice.open;
    return filter;
}

} // namespace corvane
