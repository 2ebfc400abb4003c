#include "sample_server/core/session_data_set.h"

#include "sample_server/core/session_generator.h"
#include "util/errors.h"

namespace corvane::sample {

SessionDataSet::SessionDataSet(std::uint64_t seed, DateTime startTime, int sessionCount)
    : sessions_(SessionGenerator(seed, startTime).generate(sessionCount)) {}

bool SessionDataSet::matches(const SessionLogEntry& session, const SessionLogFilter& filter) {
    if (filter.endpoint && session.endpoint != filter.endpoint) {
        return false;
    }
    if (filter.method && session.method != filter.method) {
        return false;
    }
    if (filter.futureCall && (session.endpoint || session.method != filter.futureCall)) {
        return false;
    }
    if (filter.slow && !session.slow.value_or(false)) {
        return false;
    }
    if (filter.error && !session.error) {
        return false;
    }
    if (filter.open && !session.isOpen.value_or(false)) {
        return false;
    }
    if (filter.lastSessionLogId && !(session.id && *session.id < *filter.lastSessionLogId)) {
        return false;
    }
    return true;
}

std::shared_ptr<SessionLogResult> SessionDataSet::query(std::optional<std::int64_t> numEntries,
                                                        const SessionLogFilter* filter) const {
    if (numEntries && *numEntries < 0) {
        throw ArgumentError("numEntries must not be negative: " + std::to_string(*numEntries));
    }
    auto result = std::make_shared<SessionLogResult>();
    for (const auto& session : sessions_) {
        if (numEntries && static_cast<std::int64_t>(result->sessionLog.size()) >= *numEntries) {
            break;
        }
        if (!filter || matches(*session->sessionLogEntry, *filter)) {
            result->sessionLog.push_back(session);
        }
    }
    return result;
}

} // namespace corvane::sample
