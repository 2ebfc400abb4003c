#pragma once

#include "extensions/health_data.h"
#include "extensions/server_health_metrics.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The servers of one answer in the order the health page lists their tiles: the active ones first,
// then by server id ascending by character code.
std::vector<std::string> healthTileOrder(const HealthData& data);

// The verdict over a server's latest health checks.
struct HealthCheckSummary {
    int passed = 0;
    int total = 0;

    // True when no check failed, also when there was none.
    bool allPassed() const { return passed == total; }
    // "Passed 2 / 2 health checks" or "Failed 1 / 3 health checks".
    std::string text() const;
};

HealthCheckSummary summarizeHealthChecks(const MetricSeries& metrics);

// What a tile says of its server, the same whatever the span: read from data.verdictSource().
struct HealthVerdict {
    bool active = false;
    MetricSeries checks;                 // the newest reading of each check, in name order
    std::optional<DateTime> performedAt; // when those readings were taken (their minute, UTC)
};

HealthVerdict healthVerdict(const HealthData& data, const std::string& serverId);

} // namespace corvane
