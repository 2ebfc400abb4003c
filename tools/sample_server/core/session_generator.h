#pragma once

#include "client/serialization/date_time.h"
#include "protocol/service/session_log_info.h"
#include "sample_server/core/endpoint_catalogue.h"
#include "sample_server/core/seeded_random.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvane::sample {

// Generates the sessions of SessionDataSet, oldest first, from one seeded stream. Each session's
// log entries, queries and messages share one running `order`; each list is then shuffled.
class SessionGenerator {
public:
    SessionGenerator(std::uint64_t seed, DateTime startTime);

    // count sessions, newest first, ids 1 (oldest) to count.
    std::vector<std::shared_ptr<SessionLogInfo>> generate(int count);
    // One more session, started at most maxAgeUs (at least 2 ms) before `now`: one that came in
    // while the server ran. The same stream goes on, so the n-th one is the same for the same seed.
    std::shared_ptr<SessionLogInfo> generateAt(std::int64_t id, DateTime now, std::int64_t maxAgeUs);

    // Server "2" stopped this long before the start: it has no later session.
    static constexpr std::int64_t stoppedServerSilenceUs = 10 * 60 * 1'000'000LL;

private:
    // What a session runs: an endpoint method or a future call with its source, or a module
    // method (source null: the module's code is not part of the project).
    struct Subject {
        const EndpointCatalogue::Endpoint* source = nullptr;
        std::size_t methodIndex = 0;
        std::string table;
    };
    struct Entry {
        std::int64_t offsetUs;
        std::int64_t* order;
    };
    struct Session {
        std::shared_ptr<SessionLogInfo> info;
        std::int64_t startUs = 0;
        std::vector<Entry> entries;
    };

    std::shared_ptr<SessionLogInfo> makeSession(std::int64_t id, std::int64_t startUs);
    void methodCall(Session& session);
    void stream(Session& session);
    void futureCall(Session& session);
    void moduleCall(Session& session);
    // The common body of calls: queries, logs, and the outcome (slow, failed or open).
    void call(Session& session, const Subject& subject, bool mayFail, bool mayStayOpen);

    // For some order reads and creations, the order's items and then each item's product one by
    // one, the pattern the tool flags as a repeated query. Returns how many queries it added.
    int perItemQueries(Session& session, const Subject& subject, std::int64_t spanUs, bool slow);

    void addLog(Session& session, std::int64_t offsetUs, const Subject& subject,
                std::optional<std::int64_t> messageId);
    std::shared_ptr<QueryLogEntry> addQuery(Session& session, std::int64_t offsetUs, const Subject& subject,
                                            std::optional<std::int64_t> messageId, bool slow);
    void failQuery(QueryLogEntry& query, const Subject& subject);

    std::string pickServer(std::int64_t startUs);
    std::string sql(const Subject& subject);
    std::string sqlError(const Subject& subject);
    std::string thrownError(const Subject& subject);
    std::string traceOfThrow(const Subject& subject);
    // Number orders by time and shuffle each entry list.
    void finish(Session& session);

    SeededRandom random_;
    std::int64_t startUs_;
    std::int64_t nextLogId_ = 1;
    std::int64_t nextQueryId_ = 1;
    std::int64_t nextMessageId_ = 1;
};

} // namespace corvane::sample
