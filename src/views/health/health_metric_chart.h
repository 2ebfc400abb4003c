#pragma once

#include "views/charts/chart_border.h"

#include <QColor>

#include <functional>
#include <string>

namespace corvane {

class HealthData;
class TimeChart;

// One health metric of a server over the span in a chart border, or the text "No data for <title>
// available" when the server sent no series under the name.
class HealthMetricChart : public ChartBorder {
    Q_OBJECT
public:
    struct Metric {
        std::string name;                          // the series' metric name
        QString title;                             // the chart's title
        QString unitName;                          // the legend's one label
        QString suffix;                            // appended to shown values
        double multiplier;                         // applied to values before they are shown
        QColor color;                              // of the series and its swatch
        std::function<double(double)> maxValueFor; // the top of the scale for the largest value
    };

    // The database response time, CPU and memory charts of a tile.
    static Metric database(const QColor& color);
    static Metric cpu(const QColor& color);
    static Metric memory(const QColor& color);

    HealthMetricChart(const HealthData& data, const std::string& serverId, const Metric& metric,
                      QWidget* parent = nullptr);

    // Null when the no-data text is shown.
    TimeChart* chart() const;
};

} // namespace corvane
