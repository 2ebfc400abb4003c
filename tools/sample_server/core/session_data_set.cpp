/*
 * Keeps the generated sessions in a list, adds new ones as time passes and answers filtered
 * queries from it. Nothing runs in the background: arrivals are worked out from the start time and
 * the interval whenever catchUp is called, so a query sees only what an earlier catchUp added.
 * Clearing empties the list and records the moment, which then limits how far back later arrivals
 * may start.
 */
#include "sample_server/core/session_data_set.h"

#include "sample_server/core/session_generator.h"
#include "util/errors.h"

#include <algorithm>

namespace corvane::sample {
namespace {

// SessionGenerator::generateAt makes sessions at least this old at their arrival.
constexpr std::int64_t kMinSessionAgeUs = 2'000;

} // namespace

// The generator must be initialised before the sessions it produces. Arrivals take ids from
// sessionCount + 1 on.
SessionDataSet::SessionDataSet(std::uint64_t seed, DateTime startTime, int sessionCount,
                               std::int64_t addEveryUs)
    : generator_(seed, startTime)
    , sessions_(generator_.generate(sessionCount))
    , startUs_(startTime.microsecondsSinceEpoch())
    , addEveryUs_(addEveryUs)
    , nextId_(std::int64_t(sessionCount) + 1) {}

void SessionDataSet::catchUp(DateTime now) {
    if (addEveryUs_ <= 0) {
        return;
    }
    // Counts the arrivals due since the start, not since the last call: with an interval of 5 s,
    // 12 s after the start gives 2, for arrivals at 5 s and 10 s. added_ remembers how many are
    // dealt with, so repeating a call adds nothing.
    const std::int64_t due = (now.microsecondsSinceEpoch() - startUs_) / addEveryUs_;
    for (; added_ < due; ++added_) {
        const DateTime arrival = DateTime::fromMicrosecondsSinceEpoch(startUs_ + (added_ + 1) * addEveryUs_);
        // Each starts after the one before it arrived, so newer sessions have later times.
        std::int64_t maxAgeUs = std::min<std::int64_t>(addEveryUs_ - 1, 1'500'000);
        if (clearedUs_) {
            // Nothing that started before a clear comes back; one arriving too soon after it to
            // have started since (a session is at least 2 ms old) is not made at all.
            maxAgeUs = std::min(maxAgeUs, arrival.microsecondsSinceEpoch() - *clearedUs_ - 1);
            if (maxAgeUs < kMinSessionAgeUs) {
                // Still advances added_, so the skipped arrival is not tried again, but uses up no
                // id.
                continue;
            }
        }
        sessions_.insert(sessions_.begin(), generator_.generateAt(nextId_++, arrival, maxAgeUs));
        if (sessions_.size() > maxSessionCount) {
            sessions_.pop_back();
        }
    }
}

void SessionDataSet::clear(DateTime now) {
    // Arrivals due before the clear are made first and then dropped with the rest; otherwise the
    // next catchUp would still have them to handle.
    catchUp(now);
    sessions_.clear();
    clearedUs_ = now.microsecondsSinceEpoch();
}

bool SessionDataSet::matches(const SessionLogEntry& session, const SessionLogFilter& filter) {
    if (filter.endpoint && session.endpoint != filter.endpoint) {
        return false;
    }
    if (filter.method && session.method != filter.method) {
        return false;
    }
    // A session with an endpoint is not a future call, even if its method name matches.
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
    // Strictly below the given id, so that session itself is left out; a session without an id
    // never matches.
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
        // Counts matching sessions, not those looked at. Zero gives an empty result and no number
        // means no limit.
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
