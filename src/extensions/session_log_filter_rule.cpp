/*
 * Turns the user's choices into a filter record, and derives from such a record the one that
 * fetches the next page back.
 */
#include "extensions/session_log_filter_rule.h"

namespace corvane {

std::shared_ptr<SessionLogFilter> makeSessionLogFilter(const SessionLogFilterChoice& choice) {
    // Settled before the emptiness test, so open and slow ticked together give a record with only
    // open set.
    const bool slow = choice.slow && !choice.open;
    const bool error = choice.error && !choice.open;
    if (choice.endpoint.empty() && choice.method.empty() && !slow && !error && !choice.open) {
        return nullptr;
    }
    auto filter = std::make_shared<SessionLogFilter>();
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

std::shared_ptr<SessionLogFilter> olderThan(const std::shared_ptr<SessionLogFilter>& filter,
                                            std::int64_t lastSessionLogId) {
    auto older = std::make_shared<SessionLogFilter>();
    if (filter) {
        // Copied field by field: a field added to SessionLogFilter must be added here too, or
        // older pages would be fetched without it.
        older->endpoint = filter->endpoint;
        older->method = filter->method;
        older->futureCall = filter->futureCall;
        older->slow = filter->slow;
        older->error = filter->error;
        older->open = filter->open;
    }
    older->lastSessionLogId = lastSessionLogId;
    return older;
}

} // namespace corvane
