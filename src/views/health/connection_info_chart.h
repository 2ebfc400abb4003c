#pragma once

#include "views/charts/chart_border.h"

#include <string>

namespace corvane {

class HealthData;
class TimeChart;

// A server's open connections over the span: active, idle and closing stacked in green, orange and
// red, in a chart border.
class ConnectionInfoChart : public ChartBorder {
    Q_OBJECT
public:
    ConnectionInfoChart(const HealthData& data, const std::string& serverId, QWidget* parent = nullptr);

    TimeChart* chart() const;
};

} // namespace corvane
