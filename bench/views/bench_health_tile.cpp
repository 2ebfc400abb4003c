// The health page's drawing costs: one server tile with its four charts laid out and painted for a
// year of daily steps and for an hour of minute steps; one pointer move over a chart of 365 daily
// steps with three stacked series (positions, hit test and the chart's repaint), the same move while
// dragging a selection, and a move with the shared cursor across a tile's four charts.
#include "extensions/date_util.h"
#include "extensions/health_data.h"
#include "extensions/health_date_range.h"
#include "theme/theme.h"
#include "views/charts/time_chart.h"
#include "views/charts/time_chart_legend.h"
#include "views/health/connection_info_chart.h"
#include "views/health/health_metric_chart.h"
#include "views/health/health_tile.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;

namespace {

const DateTime kNow = DateTime::utc(2024, 3, 5, 10, 37, 25);

// One server with connections and the database, CPU and memory checks at every step of the span.
std::unique_ptr<HealthData> oneServer(const HealthDateRange& range) {
    const HealthSpan span = range.spanAt(kNow);
    ServerHealthResult result;
    int i = 0;
    for (DateTime t = span.start; t < span.end; t = addMinutes(t, range.granularity), ++i) {
        auto c = std::make_shared<ServerHealthConnectionInfo>();
        c->serverId = "api-1";
        c->timestamp = t;
        c->active = 10 + i % 17;
        c->idle = i % 5;
        c->closing = i % 3;
        c->granularity = range.granularity;
        result.connectionInfos.push_back(std::move(c));
        for (const char* check : {"corvane_database", "corvane_cpu", "corvane_memory"}) {
            auto m = std::make_shared<ServerHealthMetric>();
            m->name = check;
            m->serverId = "api-1";
            m->timestamp = t;
            m->isHealthy = true;
            m->value = 0.01 * (i % 40);
            m->granularity = range.granularity;
            result.metrics.push_back(std::move(m));
        }
    }
    return std::make_unique<HealthData>(result, span.start, span.end, kNow, range.granularity);
}

void tileLayoutAndPaint(benchmark::State& state, const HealthDateRange& range) {
    const std::unique_ptr<HealthData> data = oneServer(range);
    QImage canvas(1100, 420, QImage::Format_ARGB32_Premultiplied);
    std::size_t bars = 0;
    for (auto _ : state) {
        HealthTile tile(*data, "api-1");
        tile.resize(canvas.size());
        tile.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
        bars = tile.connectionChart()->chart()->chartGeometry().bars.size() +
               tile.cpuChart()->chart()->chartGeometry().bars.size();
    }
    // Laid out for real: every step has its three connection bars and its CPU bar.
    if (bars == 0) {
        state.SkipWithError("the charts were not laid out");
    }
    state.counters["bars"] = static_cast<double>(bars);
    state.counters["steps"] =
        static_cast<double>(chartStepCount(data->start(), data->end(), data->granularity()));
}

void BM_TileYearOfDays(benchmark::State& state) {
    tileLayoutAndPaint(state, HealthDateRange::oneYear());
}
BENCHMARK(BM_TileYearOfDays)->Unit(benchmark::kMillisecond);

void BM_TileHourOfMinutes(benchmark::State& state) {
    tileLayoutAndPaint(state, HealthDateRange::lastHour());
}
BENCHMARK(BM_TileHourOfMinutes)->Unit(benchmark::kMillisecond);

TimeChart::Content yearOfConnections() {
    const HealthSpan span = HealthDateRange::oneYear().spanAt(kNow);
    TimeChart::Content content;
    content.span = {span.start, span.end, 1440};
    int i = 0;
    for (DateTime t = span.start; t < span.end; t = addMinutes(t, 1440), ++i) {
        content.data[t] = {double(10 + i % 17), double(i % 5), double(i % 3)};
    }
    content.colors = {Qt::green, QColor(0xE7, 0x88, 0x39), Qt::red};
    content.title = QStringLiteral("Open connections");
    content.maxValue = 32;
    content.valueSuffix = QStringLiteral(" connections");
    return content;
}

// 365 daily steps, three stacked series: one pointer move to the next step, then the chart's repaint.
void BM_HoverMoveYear(benchmark::State& state) {
    const HealthSpan span = HealthDateRange::oneYear().spanAt(kNow);
    TimeChart::Content content;
    content.span = {span.start, span.end, 1440};
    int i = 0;
    for (DateTime t = span.start; t < span.end; t = addMinutes(t, 1440), ++i) {
        content.data[t] = {double(10 + i % 17), double(i % 5), double(i % 3)};
    }
    content.colors = {Qt::green, QColor(0xE7, 0x88, 0x39), Qt::red};
    content.title = QStringLiteral("Open connections");
    content.maxValue = 32;
    content.valueSuffix = QStringLiteral(" connections");
    TimeChart chart(content, new TimeChartLegend({"Active", "Idle", "Closing"}, content.colors));
    chart.resize(540, 138);
    chart.show();
    QApplication::processEvents();
    QImage canvas(chart.size(), QImage::Format_ARGB32_Premultiplied);
    const double step = chart.drawingArea().width() / 365.0;
    const double y = chart.drawingArea().center().y();
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % 365;
        const QPointF pos(step * index + step / 2, y);
        QMouseEvent move(QEvent::MouseMove, pos, chart.mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        chart.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
    if (!chart.hoveredPosition()) {
        state.SkipWithError("the pointer hovered no step");
    }
}
BENCHMARK(BM_HoverMoveYear)->Unit(benchmark::kMicrosecond);

// A drag across the year chart (365 steps x 3 series): one move of the held pointer widens the band
// by a step, then the chart is repainted with bars, band, marker and frame. Goal: one 16 ms frame.
void BM_DragAcrossYear(benchmark::State& state) {
    const TimeChart::Content content = yearOfConnections();
    TimeChart chart(content, new TimeChartLegend({"Active", "Idle", "Closing"}, content.colors));
    chart.resize(540, 138);
    chart.show();
    QApplication::processEvents();
    QImage canvas(chart.size(), QImage::Format_ARGB32_Premultiplied);
    const double step = chart.drawingArea().width() / 365.0;
    const double y = chart.drawingArea().center().y();
    const QPointF from(step / 2, y);
    QMouseEvent press(QEvent::MouseButtonPress, from, chart.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&chart, &press);
    // Past the drag threshold before timing, so that every timed move redraws a band.
    int index = 9;
    for (auto _ : state) {
        index = index >= 364 ? 10 : index + 1;
        const QPointF pos(step * index + step / 2, y);
        QMouseEvent move(QEvent::MouseMove, pos, chart.mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        chart.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
    if (!chart.selection()) {
        state.SkipWithError("the drag selected nothing");
    }
}
BENCHMARK(BM_DragAcrossYear)->Unit(benchmark::kMicrosecond);

// The shared cursor on a tile of four year charts: one pointer move over the connections chart moves
// the marker and the value popup of all four, then the four charts are repainted. Goal: 2 ms.
void BM_SharedCursorTile(benchmark::State& state) {
    const std::unique_ptr<HealthData> data = oneServer(HealthDateRange::oneYear());
    HealthTile tile(*data, "api-1");
    tile.resize(1100, 420);
    tile.show();
    QApplication::processEvents();
    const std::vector<TimeChart*> charts{tile.connectionChart()->chart(), tile.databaseChart()->chart(),
                                         tile.cpuChart()->chart(), tile.memoryChart()->chart()};
    std::vector<QImage> canvases;
    for (TimeChart* chart : charts) {
        canvases.emplace_back(chart->size(), QImage::Format_ARGB32_Premultiplied);
    }
    TimeChart* hovered = charts[0];
    const double step = hovered->drawingArea().width() / 365.0;
    const double y = hovered->drawingArea().center().y();
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % 365;
        const QPointF pos(step * index + step / 2, y);
        QMouseEvent move(QEvent::MouseMove, pos, hovered->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(hovered, &move);
        for (std::size_t i = 0; i < charts.size(); ++i) {
            charts[i]->render(&canvases[i]);
            benchmark::DoNotOptimize(canvases[i].constBits());
        }
    }
    for (TimeChart* chart : charts) {
        if (!chart->hoveredPosition() || !chart->valuePopup()) {
            state.SkipWithError("a chart of the tile does not follow the cursor");
            break;
        }
    }
}
BENCHMARK(BM_SharedCursorTile)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(Appearance::light);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
