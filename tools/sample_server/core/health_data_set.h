#pragma once

#include "client/serialization/date_time.h"
#include "protocol/service/server_health_result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvane::sample {

// Health records of three servers ("0", "1", "2"), laid out the way a server keeps them after
// aggregating: minute records for the last day (from the hour a day before the start onwards, and
// on while the server runs), hourly records for the thirty days before that, daily records for
// the year before that. Server "2" stopped reporting minute records ten minutes before the
// start; server "1" has a short gap where it restarted. Each record follows from the seed, its
// granularity and its timestamp alone, so any window gives the same values for the same records.
class HealthDataSet {
public:
    static constexpr const char* customCheck = "shop_payment_gateway";

    HealthDataSet(std::uint64_t seed, DateTime startTime);

    // The records whose timestamp lies in [start, end), limited to records that exist at `now`
    // (minute records only for minutes that have ended). Metrics are ordered by timestamp, server
    // and check name; connection records by timestamp and server.
    std::shared_ptr<ServerHealthResult> query(DateTime start, DateTime end, DateTime now) const;

    static const std::vector<std::string>& serverIds();
    // "corvane_cpu", "corvane_memory", "corvane_database" and the custom check.
    static const std::vector<std::string>& checkNames();

    DateTime minuteRecordsFrom() const;
    DateTime hourRecordsFrom() const;
    DateTime dayRecordsFrom() const;
    // Server "2" has no minute record at or after this instant.
    DateTime stoppedServerSilentFrom() const;

private:
    struct Range {
        std::int64_t fromUs;
        std::int64_t toUs; // exclusive
        std::int64_t granularityMinutes;
    };

    void appendRecords(ServerHealthResult& result, std::int64_t timestampUs, std::int64_t granularity) const;
    bool reports(std::size_t server, std::int64_t timestampUs, std::int64_t granularity) const;

    std::uint64_t seed_;
    std::int64_t startUs_;
    std::int64_t minuteFromUs_;
    std::int64_t hourFromUs_;
    std::int64_t dayFromUs_;
    std::int64_t restartGapFromUs_; // server "1": six minutes without records
};

} // namespace corvane::sample
