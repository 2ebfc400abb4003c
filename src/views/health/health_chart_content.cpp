/*
 * Reduces a server's recorded health series to what a chart needs: values keyed by timestamp and
 * the top of the scale. Both functions walk the series once, filling the map and tracking the
 * largest value from 0. They differ when the server is unknown: the connection version returns an
 * empty chart, the metric version returns nothing.
 */
#include "views/health/health_chart_content.h"

#include <algorithm>

namespace corvane {

ConnectionChartValues connectionChartValues(const HealthData& health, const std::string& serverId) {
    ConnectionChartValues values;
    double largest = 0;
    if (const ConnectionSeries* series = health.connectionInfo().find(serverId)) {
        for (const auto& record : *series) {
            const auto active = static_cast<double>(record->active);
            const auto idle = static_cast<double>(record->idle);
            const auto closing = static_cast<double>(record->closing);
            // A later record at the same instant replaces an earlier one.
            values.data[record->timestamp] = {active, idle, closing};
            // The series are stacked, so the scale must hold their sum: 3 active, 2 idle and 1
            // closing need a top of 6.
            largest = std::max(largest, active + idle + closing);
        }
    }
    // Keeps the scale from having no height when there are no records or all counts are 0.
    values.maxValue = largest == 0 ? 1 : largest;
    values.valueSuffix = values.maxValue == 1 ? " connection" : " connections";
    return values;
}

std::optional<MetricChartValues> metricChartValues(const HealthData& health, const std::string& serverId,
                                                   const std::string& metricName,
                                                   const std::function<double(double)>& maxValueFor) {
    const ServerHealthMetrics* metrics = health.metrics().find(serverId);
    const MetricSeries* series = metrics != nullptr ? metrics->find(metricName) : nullptr;
    // Only a missing server or metric name gives none; a series that exists but is empty gives a
    // chart without points, scaled by maxValueFor(0).
    if (series == nullptr) {
        return std::nullopt;
    }
    MetricChartValues values;
    double largest = 0;
    for (const auto& record : *series) {
        values.data[record->timestamp] = {record->value};
        // A reading that is not a number must not decide the scale.
        if (record->value > largest) {
            largest = record->value;
        }
    }
    values.maxValue = maxValueFor(largest);
    return values;
}

} // namespace corvane
