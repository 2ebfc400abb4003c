/*
 * Turns one health metric of a server into the widget inside a chart border. A Metric describes
 * the series, its texts and its scale; makeContent looks the series up and builds either a time
 * chart with a one-entry legend or a centred text. That choice is made once, during construction,
 * and chart() later tells the two apart by the child's type.
 */
#include "views/health/health_metric_chart.h"

#include "extensions/chart_math.h"
#include "extensions/health_check_name.h"
#include "extensions/health_data.h"
#include "views/charts/time_chart.h"
#include "views/charts/time_chart_legend.h"
#include "views/common/plain_label.h"
#include "views/health/health_chart_content.h"

#include <QLabel>

namespace corvane {
namespace {

// Uses the same formatter as the label of HealthCheckRow, so a chart and a check of the same name
// read alike.
QString titleOf(const char* name) {
    return QString::fromStdString(formatHealthCheckName(name));
}

QWidget* makeContent(const HealthData& data, const std::string& serverId,
                     const HealthMetricChart::Metric& metric) {
    std::optional<MetricChartValues> values =
        metricChartValues(data, serverId, metric.name, metric.maxValueFor);
    if (!values) {
        auto* text =
            new PlainLabel(QStringLiteral("No data for ") + metric.title + QStringLiteral(" available"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        return text;
    }
    TimeChart::Content content;
    // Only the data is moved out; maxValue is still read from values below.
    content.data = std::move(values->data);
    content.span = {data.start().toUtc(), data.end().toUtc(), data.granularity()};
    content.colors = {metric.color};
    content.title = metric.title;
    // The scale's top is in the unit of the readings, before the multiplier. For CPU, a reading of
    // 0.25 is shown as 25% on a scale that ends at 1.0, or 100%.
    content.maxValue = values->maxValue;
    content.valueMultiplier = metric.multiplier;
    content.valueSuffix = metric.suffix;
    auto* legend = new TimeChartLegend({metric.unitName}, {metric.color});
    return new TimeChart(std::move(content), legend);
}

} // namespace

// The scale follows the largest reading through maxValueForDBResponseTime. With the multiplier
// 1000, a reading of 0.25 is shown as 250 ms.
HealthMetricChart::Metric HealthMetricChart::database(const QColor& color) {
    return {"corvane_database",
            titleOf("corvane_database"),
            QStringLiteral("Milliseconds"),
            QStringLiteral(" ms"),
            1000,
            color,
            maxValueForDBResponseTime};
}

HealthMetricChart::Metric HealthMetricChart::cpu(const QColor& color) {
    // The scale ignores the largest reading: a peak of 0.3 still gives a top of 1.0.
    return {"corvane_cpu", titleOf("corvane_cpu"),    QStringLiteral("Percentage"), QStringLiteral("%"), 100,
            color,         [](double) { return 1.0; }};
}

HealthMetricChart::Metric HealthMetricChart::memory(const QColor& color) {
    return {"corvane_memory",
            titleOf("corvane_memory"),
            QStringLiteral("Percentage"),
            QStringLiteral("%"),
            100,
            color,
            [](double) { return 1.0; }};
}

// makeContent runs before the base class is constructed, which is why it is a free function that
// uses no member.
HealthMetricChart::HealthMetricChart(const HealthData& data, const std::string& serverId,
                                     const Metric& metric, QWidget* parent)
    : ChartBorder(makeContent(data, serverId, metric), parent) {}

TimeChart* HealthMetricChart::chart() const {
    return qobject_cast<TimeChart*>(child());
}

} // namespace corvane
