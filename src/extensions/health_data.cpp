/*
 * Regroups one health answer by server and reshapes each series to the requested step. The
 * constructor feeds connection records and then metrics into a temporary ServerGroup per server,
 * and finishes the series once all records are in. The results move into ordered maps that the
 * query methods only read. Activity is taken from the raw timestamps, while
 * getLatestMetricsForServer compares the reshaped ones.
 */
#include "extensions/health_data.h"

#include "extensions/unsupported_operation.h"
#include "util/text.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace corvane {

namespace {

constexpr std::int64_t activityWindowMicros = 120'000'000;

// One server while the answer streams through: its series are reshaped as their records arrive.
struct ServerGroup {
    explicit ServerGroup(int granularity)
        : connections(granularity) {}

    SeriesReshaper<ServerHealthConnectionInfo> connections;
    std::optional<DateTime> lastConnection; // as received, for the activity test
    bool hasMetrics = false;
    std::vector<std::pair<std::string, SeriesReshaper<ServerHealthMetric>>> metrics;
    std::size_t lastMetric = 0; // readings come in runs of one check

    // Tries the series used last, then searches the list, and adds a series for a new name. A
    // failed search leaves lastMetric equal to the old size, which is the position of the series
    // then appended, so the next reading of that check hits at once. The reference holds until
    // another series is added.
    SeriesReshaper<ServerHealthMetric>& metricSeries(const std::string& name, int granularity) {
        if (lastMetric < metrics.size() && metrics[lastMetric].first == name) {
            return metrics[lastMetric].second;
        }
        for (lastMetric = 0; lastMetric < metrics.size(); ++lastMetric) {
            if (metrics[lastMetric].first == name) {
                return metrics[lastMetric].second;
            }
        }
        metrics.emplace_back(name, SeriesReshaper<ServerHealthMetric>(granularity));
        return metrics.back().second;
    }
};

// The servers in order of first appearance; a year of minute records passes through here, mostly in
// runs of the same server, so the previous one is tried before the index.
class ServerGroups {
public:
    explicit ServerGroups(int granularity)
        : granularity_(granularity) {}

    // index_ maps an id to its position in groups_, and both grow together, so the size before the
    // append is the new server's position. Adding a server may move the others, so a returned
    // reference must not be kept across another call.
    ServerGroup& at(const std::string& id) {
        if (last_ < groups_.size() && groups_[last_].first == id) {
            return groups_[last_].second;
        }
        auto [it, inserted] = index_.try_emplace(id, groups_.size());
        if (inserted) {
            groups_.emplace_back(id, ServerGroup(granularity_));
        }
        last_ = it->second;
        return groups_[last_].second;
    }
    std::vector<std::pair<std::string, ServerGroup>>& groups() { return groups_; }

private:
    int granularity_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::pair<std::string, ServerGroup>> groups_;
    std::size_t last_ = 0;
};

} // namespace

HealthData::HealthData(const ServerHealthResult& result, const DateTime& start, const DateTime& end,
                       const DateTime& now, int granularity)
    : HealthData(result, start, end, now, granularity, nullptr) {}

HealthData::HealthData(const ServerHealthResult& result, const DateTime& start, const DateTime& end,
                       const DateTime& now, int granularity, std::shared_ptr<const HealthData> lastHour)
    : start_(start)
    , end_(end)
    , now_(now)
    , granularity_(granularity)
    , lastHour_(std::move(lastHour)) {
    // Checked before any reshaper is built, so that none is given a step size other than these
    // three.
    if (granularity != 1 && granularity != 60 && granularity != 1440) {
        throw UnsupportedOperation("Unknown granularity: " + std::to_string(granularity));
    }

    // Connection records first, then metrics: that is the order of serverIds.
    ServerGroups servers(granularity);
    for (const auto& info : result.connectionInfos) {
        if (info) {
            ServerGroup& server = servers.at(info->serverId);
            // The last record fed wins without comparing times, so a server's records are expected
            // oldest first.
            server.lastConnection = info->timestamp;
            server.connections.feed(info);
        }
    }
    for (const auto& metric : result.metrics) {
        if (metric) {
            ServerGroup& server = servers.at(metric->serverId);
            server.hasMetrics = true;
            server.metricSeries(metric->name, granularity).feed(metric);
        }
    }

    // Activity is judged on the records as received, before reshaping.
    const std::int64_t threshold = now.microsecondsSinceEpoch() - activityWindowMicros;
    std::vector<std::pair<std::string, ConnectionSeries>> connectionInfo;
    std::vector<std::pair<std::string, ServerHealthMetrics>> metrics;
    for (auto& [id, server] : servers.groups()) {
        serverIds_.push_back(id);
        // Strictly later than the threshold: with now at 12:02:00, a record of 12:00:00 exactly no
        // longer counts as active. A server known from metrics alone has no lastConnection and is
        // not active.
        if (server.lastConnection && server.lastConnection->microsecondsSinceEpoch() > threshold) {
            activeServerIds_.insert(id);
        }
        // Added even when no connection record was fed, so that each id in serverIds_ can be
        // looked up; metrics get an entry only if some arrived.
        connectionInfo.emplace_back(id, server.connections.finish());
        if (server.hasMetrics) {
            ServerHealthMetrics serverMetrics;
            for (auto& [name, series] : server.metrics) {
                serverMetrics.metrics().emplace_back(name, series.finish());
            }
            metrics.emplace_back(id, std::move(serverMetrics));
        }
    }
    // The entries are distinct because ServerGroups keeps one group per id.
    connectionInfo_ =
        OrderedMap<std::string, ConnectionSeries>::fromDistinctEntries(std::move(connectionInfo));
    metrics_ = OrderedMap<std::string, ServerHealthMetrics>::fromDistinctEntries(std::move(metrics));
}

// Both series were reshaped to the same step, so equal timestamps mean the same bucket. A check
// that stopped reporting earlier ends in an older bucket and is left out instead of showing a
// stale value.
MetricSeries HealthData::getLatestMetricsForServer(const std::string& serverId) const {
    const ConnectionSeries* connections = connectionInfo_.find(serverId);
    if (connections == nullptr || connections->empty()) {
        return {};
    }
    const DateTime& latest = connections->back()->timestamp;
    const ServerHealthMetrics* serverMetrics = metrics_.find(serverId);
    if (serverMetrics == nullptr) {
        return {};
    }
    std::vector<const ServerHealthMetrics::Entry*> entries;
    for (const auto& entry : serverMetrics->metrics()) {
        entries.push_back(&entry);
    }
    // Sorts pointers, which leaves the stored order alone and copies no series. UTF-16 order
    // differs from byte order for characters above U+FFFF, which come before U+E000 to U+FFFF.
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return lessByUtf16CodeUnits(a->first, b->first); });
    MetricSeries latestMetrics;
    for (const auto* entry : entries) {
        if (!entry->second.empty() && entry->second.back()->timestamp == latest) {
            latestMetrics.push_back(entry->second.back());
        }
    }
    return latestMetrics;
}

bool HealthData::hasCpuAndMemoryDataForServer(const std::string& serverId) const {
    const ServerHealthMetrics* serverMetrics = metrics_.find(serverId);
    return serverMetrics != nullptr && serverMetrics->find("corvane_cpu") != nullptr &&
           serverMetrics->find("corvane_memory") != nullptr;
}

} // namespace corvane
