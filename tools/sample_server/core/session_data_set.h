#pragma once

#include "client/serialization/date_time.h"
#include "protocol/service/session_log_filter.h"
#include "protocol/service/session_log_info.h"
#include "protocol/service/session_log_result.h"
#include "sample_server/core/session_generator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::sample {

// The generated session log of the demo shop: method calls, streams with their messages, future
// calls and a few module calls over the hours before the server started, on three servers of
// which server "2" stopped ten minutes before the start. Some sessions are slow, some failed and
// some still open; log entries come in every level and queries include slow and failing ones.
// Everything follows from the seed and the start time: the same pair gives the same bytes.
class SessionDataSet {
public:
    static constexpr int defaultSessionCount = 320;

    // The most sessions kept while new ones keep arriving; the oldest go first.
    static constexpr std::size_t maxSessionCount = 1000;

    // With addEveryUs > 0, a new session arrives every addEveryUs microseconds after startTime
    // (see catchUp).
    SessionDataSet(std::uint64_t seed, DateTime startTime, int sessionCount = defaultSessionCount,
                   std::int64_t addEveryUs = 0);

    // Adds the sessions that have arrived by `now`, each stamped at its arrival, newest first.
    void catchUp(DateTime now);

    // The newest sessions first that pass the filter, at most numEntries of them (all when
    // absent). Throws ArgumentError for a negative numEntries.
    std::shared_ptr<SessionLogResult> query(std::optional<std::int64_t> numEntries,
                                            const SessionLogFilter* filter) const;

    // Every condition that is set must hold: endpoint and method equal; futureCall names the method
    // of a session without endpoint; slow, error and open select sessions marked slow, failed and
    // still open; lastSessionLogId keeps only older sessions (smaller ids).
    static bool matches(const SessionLogEntry& session, const SessionLogFilter& filter);

    // Empties the log for good as of `now`: sessions due before it are dropped with the rest, and
    // those that arrive later all start after it.
    void clear(DateTime now);
    std::size_t size() const { return sessions_.size(); }

private:
    SessionGenerator generator_;
    std::vector<std::shared_ptr<SessionLogInfo>> sessions_; // newest first
    std::int64_t startUs_;
    std::int64_t addEveryUs_;
    std::int64_t added_ = 0;
    std::int64_t nextId_;
    std::optional<std::int64_t> clearedUs_;
};

} // namespace corvane::sample
