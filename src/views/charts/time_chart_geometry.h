#pragma once

#include "client/serialization/date_time.h"
#include "extensions/chart_math.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace corvane {

// Where the parts of a time chart sit inside its box: title and top-of-scale label on the left, the
// legend on the right, and the drawing area across the full width with a strip for the time labels
// below it.
struct TimeChartBoxLayout {
    QPointF title;      // top-left of the title
    double legendRight; // right edge of the legend
    double legendTop;
    QPointF scaleLabel; // top-left of the top-of-scale label
    QRectF area;        // the drawing area, in the box's coordinates
};

TimeChartBoxLayout timeChartBoxLayout(const QSizeF& box);

// One tick under the base line. Every tick is drawn; its label only when shown (not empty, inside
// the drawing area's width once moved right of 0, and clear of the label before it).
struct TimeChartTick {
    double x = 0;     // the step's centre
    QLineF line;      // the tick itself, below the base line
    QString label;    // may be empty (the hours between the days at hourly steps)
    QRectF labelRect; // where the label is drawn, in the drawing area's coordinates
    bool labelShown = false;
};

struct TimeChartBar {
    QRectF rect; // whole pixels
    int series = 0;
};

// The parts of a chart in the order they are painted: the frame first, then per step its tick, label
// and bar, so that a bar reaching the top covers the top line.
enum class TimeChartLayer { baseLine, topLine, ticks, labels, bars };

// Everything the painter draws for one drawing area, in that area's coordinates.
struct TimeChartGeometry {
    std::vector<TimeChartLayer> drawOrder{TimeChartLayer::baseLine, TimeChartLayer::topLine,
                                          TimeChartLayer::ticks, TimeChartLayer::labels,
                                          TimeChartLayer::bars};
    QRectF baseLine; // a filled strip just under the area
    QLineF topLine;  // a hairline along the top
    std::vector<TimeChartTick> ticks;
    std::vector<TimeChartBar> bars; // in step order, bottom series first within a step
    double stepSize = 0;
};

struct TimeChartSpan {
    DateTime start;      // start of the first step
    DateTime end;        // the span ends just before this instant
    int granularity = 1; // step length in minutes
};

// The tick label of the step starting at t, or none when the step has no tick: every tenth minute
// ("14:30") at granularity 1, every sixth hour at 60 (the weekday at midnight, "" otherwise), the
// first of each month at 1440 ("Mar"). Calendar fields are read in UTC.
std::optional<QString> timeChartTickLabel(const DateTime& t, int granularity);

// The time a step covers, in UTC as the axis reads: "14:20–14:21" for minutes, "Tue 12 Mar
// 14:00–15:00" for hours, "Tue 12 Mar" for days.
QString timeChartStepSpanLabel(const DateTime& t, int granularity);

// The frame, ticks, labels and stacked bars of a chart over an area of the given size. Values are
// stacked in list order, each bar cut at the top edge; a value that is not a number is skipped and
// nothing is drawn below the base line. Labels are measured with labelMetrics.
TimeChartGeometry layoutTimeChart(const TimeChartData& data, const TimeChartSpan& span, double maxValue,
                                  const QSizeF& area, const QFontMetricsF& labelMetrics);

// The value popup of a hovered step at x (area coordinates) for a text of the given size: 10 of room
// either side of the text, its left edge no further left than -12, its top 16 above the area.
QRectF timeChartPopupRect(double x, const QSizeF& textSize);

// The steps a drag across the drawing area covers, from the step under x0 to the step under x1 in
// either direction (points outside the steps count as the first or last step), and the band drawn
// over them, the area's full height on whole steps. None when the chart has no steps.
struct TimeChartSelection {
    std::size_t first = 0;
    std::size_t last = 0; // inclusive
    QRectF band;
    bool operator==(const TimeChartSelection&) const = default;
};

std::optional<TimeChartSelection> timeChartSelection(double x0, double x1, double stepSize,
                                                     std::size_t stepCount, double areaHeight);

// How a key moves the cursor along the steps: one step (Left, Right), a larger step (PageUp,
// PageDown), or to either end (Home, End).
enum class TimeChartStepMove { previous, next, earlierPage, laterPage, first, last };

// The step the cursor moves to from `from`, kept inside the steps. Without a cursor yet, a move
// towards later times starts at the first step and one towards earlier times at the last. None when
// the chart has no steps.
std::optional<std::size_t> timeChartMovedStep(std::optional<std::size_t> from, TimeChartStepMove move,
                                              std::size_t stepCount, std::size_t pageSteps);

// The larger step of PageUp and PageDown: the distance between two ticks (10 minutes, 6 hours), or
// 30 days at daily steps.
std::size_t timeChartPageSteps(int granularity);

// What zooming in around the step `around` keeps: half the steps (rounded up), centred on it as far
// as the ends allow, as the selection a drag over them makes. None when there is one step or none.
std::optional<TimeChartSelection> timeChartZoomInSelection(std::size_t around, std::size_t stepCount,
                                                           double stepSize, double areaHeight);

// A press and move shorter than this is no drag (a click or a trembling hand).
constexpr double kTimeChartDragThreshold = 3;

// The vertical marker of a hovered step: 2 wide, the area's full height, centred on x.
QRectF timeChartMarkerRect(double x, double areaHeight);

// The legend's swatches and label positions, left to right, for labels measured with metrics.
struct TimeChartLegendLayout {
    std::vector<QRectF> swatches;
    std::vector<QRectF> labels;
    QSizeF size;
};

TimeChartLegendLayout timeChartLegendLayout(const QStringList& labels, const QFontMetricsF& metrics);

} // namespace corvane
