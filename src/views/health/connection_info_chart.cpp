/*
 * Builds the stacked chart of one server's connections and hands it to the border base class as
 * its child. connectionChartValues() supplies the points, the scale and the suffix, and the
 * colours and labels are added here.
 */
#include "views/health/connection_info_chart.h"

#include "extensions/health_data.h"
#include "theme/desktop_colors.h"
#include "views/charts/time_chart.h"
#include "views/charts/time_chart_legend.h"
#include "views/health/health_chart_content.h"

namespace corvane {
namespace {

TimeChart* makeChart(const HealthData& data, const std::string& serverId) {
    ConnectionChartValues values = connectionChartValues(data, serverId);
    const DesktopColors& colors = DesktopColors::of(Theme::appearanceOf(QPalette()));
    TimeChart::Content content;
    content.data = std::move(values.data);
    content.span = {data.start().toUtc(), data.end().toUtc(), data.granularity()};
    // In the order of each step's values: active, idle, closing. The legend's labels keep the same
    // order, so a change to one needs the others changed too.
    content.colors = {colors.green.base, colors.orange.base, colors.red.base};
    content.title = QStringLiteral("Open connections");
    content.maxValue = values.maxValue;
    content.valueMultiplier = 1;
    content.valueSuffix = QString::fromStdString(values.valueSuffix);
    // Made before content is moved into the chart, because it reads content.colors.
    auto* legend = new TimeChartLegend(
        {QStringLiteral("Active"), QStringLiteral("Idle"), QStringLiteral("Closing")}, content.colors);
    return new TimeChart(std::move(content), legend);
}

} // namespace

ConnectionInfoChart::ConnectionInfoChart(const HealthData& data, const std::string& serverId, QWidget* parent)
    : ChartBorder(makeChart(data, serverId), parent) {}

// A static cast is enough here, as makeChart() has a TimeChart as its only result.
TimeChart* ConnectionInfoChart::chart() const {
    return static_cast<TimeChart*>(child());
}

} // namespace corvane
