#pragma once

#include "extensions/chart_math.h"
#include "extensions/health_data.h"

#include <functional>
#include <string>

namespace corvane {

// What the connection chart of one server shows: per step [active, idle, closing], and the top of the
// scale (the largest total, or 1 when there is none).
struct ConnectionChartValues {
    TimeChartData data;
    double maxValue = 1;
    // " connection" when the scale tops out at 1, else " connections": chosen by the scale, not by
    // the value shown.
    std::string valueSuffix;
};

ConnectionChartValues connectionChartValues(const HealthData& health, const std::string& serverId);

// What a metric chart of one server shows: per step the reading's value, and the top of the scale
// given by maxValueFor applied to the largest value (starting from 0). None when the server has no
// series under the name.
struct MetricChartValues {
    TimeChartData data;
    double maxValue = 1;
};

std::optional<MetricChartValues> metricChartValues(const HealthData& health, const std::string& serverId,
                                                   const std::string& metricName,
                                                   const std::function<double(double)>& maxValueFor);

} // namespace corvane
