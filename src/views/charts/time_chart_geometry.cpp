/*
 * Turns a time span, its values and some pixel sizes into rectangles, lines, label texts and step
 * choices for a stacked bar chart, painting nothing and keeping no state between calls. The box is
 * first split into title, legend, scale label and drawing area, and the steps are then laid out
 * from the size of that area. Step positions are relative to the area's own top left corner with y
 * growing downwards, so they need shifting by the area's position in the box. Selection and zoom
 * work in the same coordinates and need the same step size as the laid-out bars, or they would
 * pick other steps than those drawn.
 */
#include "views/charts/time_chart_geometry.h"

#include "extensions/date_util.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {
namespace {

constexpr double kBaseLineHeight = 1.5;
// Equal to the base line's height, so a tick starts right where the base line ends.
constexpr double kTickTop = 1.5;
constexpr double kTickBottom = 4.5;
constexpr double kLabelTop = 4.0;
constexpr double kLabelGap = 4.0;

constexpr std::int64_t kDayUs = 86'400'000'000;

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString weekdayName(const DateTime& t) {
    static const std::array<const char*, 7> names = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    // The epoch was a Thursday; floor division keeps days before it right.
    const std::int64_t us = t.microsecondsSinceEpoch();
    std::int64_t days = us / kDayUs;
    if (us % kDayUs < 0) {
        --days;
    }
    // The remainder of a negative day is negative in C++, hence the added 7: day -1 gives index 6,
    // "Wed", the day before the epoch.
    return QString::fromLatin1(names[static_cast<std::size_t>(((days % 7) + 7) % 7)]);
}

QString monthName(int month) {
    static const std::array<const char*, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The clamp keeps the index inside the table even for a month outside 1 to 12.
    return QString::fromLatin1(names[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)]);
}

// A y that lies above the area is cut at its top; nothing reaches below the base line.
double clampToArea(double y, double height) {
    // std::clamp would pass NaN through, so it is mapped to the base line, where a bar has no
    // height.
    if (std::isnan(y)) {
        return height;
    }
    return std::clamp(y, 0.0, height);
}

} // namespace

TimeChartBoxLayout timeChartBoxLayout(const QSizeF& box) {
    TimeChartBoxLayout layout;
    layout.title = QPointF(4, 8);
    layout.legendRight = box.width() - 4;
    layout.legendTop = 8;
    layout.scaleLabel = QPointF(4, 34);
    // The area keeps 48 above it for title and scale label and 16 below for ticks and time labels.
    // A 300 by 200 box gives an area 136 high; a box too small gives a size of zero, not a
    // negative one.
    layout.area = QRectF(0, 48, std::max(0.0, box.width()), std::max(0.0, box.height() - 48 - 16));
    return layout;
}

// Has three outcomes: no value means no tick, an empty string a tick without text, and other text
// a labelled tick. Hour steps use all three: 05:00 gets nothing, 06:00 a bare tick and midnight
// the weekday.
std::optional<QString> timeChartTickLabel(const DateTime& t, int granularity) {
    const DateTime::Fields f = t.toUtc().fields();
    switch (granularity) {
    case 1:
        if (f.minute % 10 == 0) {
            return twoDigits(f.hour) + QLatin1Char(':') + twoDigits(f.minute);
        }
        break;
    case 60:
        if (f.minute == 0 && f.hour % 6 == 0) {
            return f.hour == 0 ? weekdayName(t) : QString();
        }
        break;
    case 1440:
        if (f.minute == 0 && f.hour == 0 && f.day == 1) {
            return monthName(f.month);
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

QString timeChartStepSpanLabel(const DateTime& t, int granularity) {
    const DateTime::Fields f = t.toUtc().fields();
    const QString day =
        weekdayName(t) + QLatin1Char(' ') + QString::number(f.day) + QLatin1Char(' ') + monthName(f.month);
    // Steps of a day or more are named by their date alone; shorter ones also need the clock times
    // of their start and end.
    if (granularity >= 1440) {
        return day;
    }
    const DateTime::Fields e = addMinutes(t, granularity).toUtc().fields();
    const QString clock = twoDigits(f.hour) + QLatin1Char(':') + twoDigits(f.minute) + QChar(0x2013) +
                          twoDigits(e.hour) + QLatin1Char(':') + twoDigits(e.minute);
    // Hour steps keep the day in front, as in "Thu 1 Jan 13:00–14:00", while shorter steps show
    // just the clock times.
    return granularity >= 60 ? day + QLatin1Char(' ') + clock : clock;
}

TimeChartGeometry layoutTimeChart(const TimeChartData& data, const TimeChartSpan& span, double maxValue,
                                  const QSizeF& area, const QFontMetricsF& labelMetrics) {
    TimeChartGeometry g;
    const double w = area.width();
    const double h = area.height();
    g.baseLine = QRectF(0, h, w, kBaseLineHeight);
    g.topLine = QLineF(0, 0, w, 0);
    const std::int64_t n = chartStepCount(span.start, span.end, span.granularity);
    // Without steps the geometry holds just the base and top lines; returning here also avoids
    // dividing by zero below.
    if (n <= 0) {
        return g;
    }
    const double s = w / static_cast<double>(n);
    g.stepSize = s;
    // Half a pixel off both sides leaves a one-pixel gap between bars: with steps 10 wide, the bar
    // at 20 spans 21 to 30 and the next starts at 31. Day steps have no inset, so their bars
    // touch.
    const double inset = span.granularity == 1440 ? 0.0 : 0.5;
    const bool scaled = std::isfinite(maxValue) && maxValue > 0;
    const double labelHeight = labelMetrics.height();

    double d = 0;
    double nextLabelLeft = 0;
    for (DateTime t = span.start; t < span.end; t = addMinutes(t, span.granularity), d += s) {
        const double centre = d + s / 2;
        if (std::optional<QString> label = timeChartTickLabel(t, span.granularity)) {
            TimeChartTick tick;
            tick.x = centre;
            tick.line = QLineF(centre, h + kTickTop, centre, h + kTickBottom);
            tick.label = std::move(*label);
            if (!tick.label.isEmpty()) {
                const double width = labelMetrics.horizontalAdvance(tick.label);
                // A label near the left edge is moved right to stay inside: centre 5 with width 30
                // starts at 0, not -10.
                const double left = std::max(0.0, centre - width / 2);
                tick.labelRect = QRectF(left, h + kLabelTop, width, labelHeight);
                // A zoomed range may put labels closer than they are wide: one that would touch the
                // previous shown label is left out, its tick still drawn.
                tick.labelShown = left + width <= w && left >= nextLabelLeft;
                if (tick.labelShown) {
                    nextLabelLeft = left + width + kLabelGap;
                }
            }
            g.ticks.push_back(std::move(tick));
        }
        // Without a usable maximum there are ticks but no bars. The continue still runs the loop's
        // increments, so t and d advance together.
        if (!scaled) {
            continue;
        }
        // Values are found by the exact start of a step; an entry at a time between two starts is
        // not drawn.
        const auto entry = data.find(t);
        if (entry == data.end()) {
            continue;
        }
        const double left = std::round(d + inset);
        const double right = std::round(d + s - inset);
        double bottom = h;
        double sum = 0;
        for (std::size_t k = 0; k < entry->second.size(); ++k) {
            const double value = entry->second[k];
            if (std::isnan(value)) {
                continue;
            }
            // Series stack by running total. With a maximum of 10 and a height of 100, values 2
            // and 3 give bars from 100 up to 80 and from 80 up to 50. A skipped NaN adds nothing,
            // and later series keep their own index.
            sum += value;
            const double y = h - sum / maxValue * h;
            const double top = std::round(clampToArea(y, h));
            const double base = std::round(clampToArea(bottom, h));
            if (base > top && right > left) {
                g.bars.push_back({QRectF(left, top, right - left, base - top), static_cast<int>(k)});
            }
            // The unrounded y is carried on, so the next bar's base rounds to the same pixel as
            // this bar's top and no gap opens between them.
            bottom = y;
        }
    }
    return g;
}

QRectF timeChartPopupRect(double x, const QSizeF& textSize) {
    const double width = textSize.width() + 20;
    const double height = textSize.height() + 8;
    // Centred on x, but reaching at most 12 left of the area: text 60 wide at x 10 would start at
    // -30 and is held at -12. The right side is not limited here.
    return QRectF(std::max(x - width / 2, -12.0), -16, width, height);
}

std::optional<TimeChartSelection> timeChartSelection(double x0, double x1, double stepSize,
                                                     std::size_t stepCount, double areaHeight) {
    // Written as a negated comparison so that a NaN step size is refused too.
    if (stepCount == 0 || !(stepSize > 0) || std::isnan(x0) || std::isnan(x1)) {
        return std::nullopt;
    }
    const auto stepAt = [&](double x) {
        const double index = std::floor(x / stepSize);
        // Clamping happens before the cast, since converting a negative or too large double to an
        // unsigned type is undefined. A drag past either end thus picks the end step.
        return static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(stepCount - 1)));
    };
    TimeChartSelection selection;
    // The drag may run either way, and both end steps are included: from 47 to 12 with steps 10
    // wide gives steps 1 to 4 and a band from 10 to 50.
    selection.first = stepAt(std::min(x0, x1));
    selection.last = stepAt(std::max(x0, x1));
    selection.band = QRectF(static_cast<double>(selection.first) * stepSize, 0,
                            static_cast<double>(selection.last - selection.first + 1) * stepSize, areaHeight);
    return selection;
}

std::optional<std::size_t> timeChartMovedStep(std::optional<std::size_t> from, TimeChartStepMove move,
                                              std::size_t stepCount, std::size_t pageSteps) {
    if (stepCount == 0) {
        return std::nullopt;
    }
    const std::size_t last = stepCount - 1;
    // Without a valid current step, moves towards earlier times and the jump to the end start at
    // the last step, the others at the first.
    if (!from || *from > last) {
        const bool fromEnd = move == TimeChartStepMove::previous || move == TimeChartStepMove::earlierPage ||
                             move == TimeChartStepMove::last;
        return fromEnd ? last : 0;
    }
    const std::size_t page = std::max<std::size_t>(1, pageSteps);
    switch (move) {
    case TimeChartStepMove::previous:
        return *from > 0 ? *from - 1 : 0;
    case TimeChartStepMove::next:
        return std::min(last, *from + 1);
    case TimeChartStepMove::earlierPage:
        return *from > page ? *from - page : 0;
    case TimeChartStepMove::laterPage:
        // Comparing the distance left, like the check for the earlier page, avoids wrapping around
        // in unsigned arithmetic.
        return last - *from > page ? *from + page : last;
    case TimeChartStepMove::first:
        return 0;
    case TimeChartStepMove::last:
        return last;
    }
    return from;
}

// For minute and hour steps a page equals the distance between ticks: ten minutes or six hours.
std::size_t timeChartPageSteps(int granularity) {
    switch (granularity) {
    case 1:
        return 10;
    case 60:
        return 6;
    default:
        return 30;
    }
}

std::optional<TimeChartSelection> timeChartZoomInSelection(std::size_t around, std::size_t stepCount,
                                                           double stepSize, double areaHeight) {
    if (stepCount < 2 || around >= stepCount) {
        return std::nullopt;
    }
    const std::size_t kept = (stepCount + 1) / 2;
    // As many steps before the cursor as after it (one more after when kept is even).
    const std::size_t before = (kept - 1) / 2;
    // Near an end the kept range is shifted, not shortened. Of 10 steps 5 are kept: around step 5
    // these are 3 to 7, around step 1 they are 0 to 4, and around step 8 they are 5 to 9.
    const std::size_t first = std::min(around > before ? around - before : 0, stepCount - kept);
    const std::size_t last = first + kept - 1;
    // The centres of the two end steps, as a drag from one to the other.
    return timeChartSelection((static_cast<double>(first) + 0.5) * stepSize,
                              (static_cast<double>(last) + 0.5) * stepSize, stepSize, stepCount, areaHeight);
}

QRectF timeChartMarkerRect(double x, double areaHeight) {
    return QRectF(x - 1, 0, 2, areaHeight);
}

TimeChartLegendLayout timeChartLegendLayout(const QStringList& labels, const QFontMetricsF& metrics) {
    TimeChartLegendLayout layout;
    const double height = metrics.height();
    double x = 0;
    for (const QString& label : labels) {
        // The gap of 16 also precedes the first entry and counts in the total width. Labels 30 and
        // 40 wide put swatches at 16 and 82, texts at 36 and 102, and give a width of 142.
        x += 16;
        layout.swatches.emplace_back(x, (height - 4) / 2, 12, 4);
        x += 12 + 8;
        const double width = metrics.horizontalAdvance(label);
        layout.labels.emplace_back(x, 0, width, height);
        x += width;
    }
    layout.size = QSizeF(x, labels.isEmpty() ? 0 : height);
    return layout;
}

} // namespace corvane
