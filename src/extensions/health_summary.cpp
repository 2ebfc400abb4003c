/*
 * Turns health data into what the health page's tiles show: their order, each server's verdict and
 * a pass count in words. Activity and latest checks are read from verdictSource() rather than from
 * the data passed in, so order and verdict agree. The metrics a verdict collects can be handed to
 * summarizeHealthChecks for the text.
 */
#include "extensions/health_summary.h"

#include <algorithm>

namespace corvane {

std::vector<std::string> healthTileOrder(const HealthData& data) {
    std::vector<std::string> ids = data.serverIds();
    const HealthData& verdicts = data.verdictSource();
    // std::string compares by unsigned char, which for UTF-8 is the order of the character codes.
    std::sort(ids.begin(), ids.end(), [&verdicts](const std::string& a, const std::string& b) {
        const bool activeA = verdicts.isActive(a);
        const bool activeB = verdicts.isActive(b);
        // Ids decide only between servers of equal activity: an active "b" comes before an
        // inactive "a".
        if (activeA != activeB) {
            return activeA;
        }
        return a < b;
    });
    return ids;
}

std::string HealthCheckSummary::text() const {
    // With no checks both counts are 0, which reads "Passed 0 / 0 health checks".
    if (allPassed()) {
        return "Passed " + std::to_string(passed) + " / " + std::to_string(total) + " health checks";
    }
    return "Failed " + std::to_string(total - passed) + " / " + std::to_string(total) + " health checks";
}

HealthCheckSummary summarizeHealthChecks(const MetricSeries& metrics) {
    HealthCheckSummary summary;
    for (const auto& metric : metrics) {
        summary.total += 1;
        summary.passed += metric->isHealthy ? 1 : 0;
    }
    return summary;
}

} // namespace corvane

namespace corvane {

HealthVerdict healthVerdict(const HealthData& data, const std::string& serverId) {
    const HealthData& source = data.verdictSource();
    HealthVerdict verdict;
    verdict.active = source.isActive(serverId);
    verdict.checks = source.getLatestMetricsForServer(serverId);
    // front() needs a non-empty list; without checks performedAt stays unset.
    if (!verdict.checks.empty()) {
        // The checks taken are exactly those of the newest connection record's minute.
        verdict.performedAt = verdict.checks.front()->timestamp;
    }
    return verdict;
}

} // namespace corvane
