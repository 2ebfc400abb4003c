#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/ordered_map.h"
#include "extensions/health_reshape.h"
#include "extensions/server_health_metrics.h"
#include "protocol/service/server_health_result.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The health records of one answer regrouped per server and reshaped to the span's bucket size.
// Built once per fetch and only read afterwards.
class HealthData {
public:
    // Groups the records per server, marks the servers whose newest connection record (as received) is
    // less than 120 seconds older than now, then reshapes every series to granularity. Throws
    // UnsupportedOperation for a granularity other than 1, 60 or 1440.
    HealthData(const ServerHealthResult& result, const DateTime& start, const DateTime& end,
               const DateTime& now, int granularity);

    // The same, with the last hour at minute steps beside it: a span of longer steps (or one that
    // ends before the current minute) keeps buckets whose verdict is not that of the latest checks,
    // so the tiles judge the servers on lastHour instead.
    HealthData(const ServerHealthResult& result, const DateTime& start, const DateTime& end,
               const DateTime& now, int granularity, std::shared_ptr<const HealthData> lastHour);

    // What the tiles' verdict (reporting or terminated, the latest checks) is read from: the last
    // hour given beside the span, else this data itself.
    const HealthData& verdictSource() const { return lastHour_ ? *lastHour_ : *this; }

    // Every server in serverIds() has an entry here (empty when it sent no connection record).
    const OrderedMap<std::string, ConnectionSeries>& connectionInfo() const { return connectionInfo_; }
    // Only servers that sent metrics have an entry.
    const OrderedMap<std::string, ServerHealthMetrics>& metrics() const { return metrics_; }
    // Servers of the connection records in answer order, then new ones from the metric records.
    const std::vector<std::string>& serverIds() const { return serverIds_; }
    const std::set<std::string>& activeServerIds() const { return activeServerIds_; }
    bool isActive(const std::string& serverId) const { return activeServerIds_.count(serverId) != 0; }

    const DateTime& start() const { return start_; }
    const DateTime& end() const { return end_; }
    const DateTime& now() const { return now_; }
    int granularity() const { return granularity_; }

    // The newest reading of each check whose series ends in the same bucket as the server's newest
    // connection record, in name order; empty for an unknown server or one without connection records.
    MetricSeries getLatestMetricsForServer(const std::string& serverId) const;
    // True when the server has both a "corvane_cpu" and a "corvane_memory" series (even empty ones).
    bool hasCpuAndMemoryDataForServer(const std::string& serverId) const;

private:
    OrderedMap<std::string, ConnectionSeries> connectionInfo_;
    OrderedMap<std::string, ServerHealthMetrics> metrics_;
    std::vector<std::string> serverIds_;
    std::set<std::string> activeServerIds_;
    DateTime start_;
    DateTime end_;
    DateTime now_;
    int granularity_;
    std::shared_ptr<const HealthData> lastHour_;
};

} // namespace corvane
