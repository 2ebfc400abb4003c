/*
 * Does the arithmetic of a time chart: the steps in a span, their places in the drawing area, the
 * step under a pointer or at an instant, and the text and scale of values. A step is known by its
 * index counted from the start of the span. The stepSize that chartPositions computes is what
 * hoveredStepIndex divides by, so both must refer to the same chart width.
 */
#include "extensions/chart_math.h"

#include "extensions/date_util.h"
#include "extensions/number_format.h"
#include "util/errors.h"

#include <cmath>
#include <numeric>

namespace corvane {

std::string formatChartValue(double value, double valueMultiplier, std::string_view valueSuffix) {
    static const NumberFormat wholeNumber("0");
    std::string text = wholeNumber.format(value * valueMultiplier);
    text += valueSuffix;
    return text;
}

std::int64_t chartStepCount(const DateTime& start, const DateTime& end, int granularityMinutes) {
    if (granularityMinutes < 1 || end <= start) {
        return 0;
    }
    // 59 minutes 59 seconds count as 59 minutes, which is 3 steps of 15.
    const std::int64_t minutes = (end.microsecondsSinceEpoch() - start.microsecondsSinceEpoch()) / 60'000'000;
    return minutes / granularityMinutes;
}

TimeChartSteps chartPositions(const TimeChartData& data, const DateTime& start, const DateTime& end,
                              int granularityMinutes, double chartWidth) {
    if (granularityMinutes < 1) {
        throw ArgumentError("Step length must be at least one minute: " + std::to_string(granularityMinutes));
    }
    TimeChartSteps steps;
    const std::int64_t count = chartStepCount(start, end, granularityMinutes);
    if (count == 0) {
        return steps;
    }
    // 60 minutes in steps of 15 on a width of 200 give 4 steps of 50, centred at 25, 75, 125 and
    // 175.
    steps.stepSize = chartWidth / static_cast<double>(count);
    double x = steps.stepSize / 2;
    for (DateTime t = start; t < end; t = addMinutes(t, granularityMinutes)) {
        TimeChartPosition position{x, std::nullopt};
        // A step without an entry keeps an absent value, while an entry with an empty list sums to
        // 0.
        if (auto it = data.find(t); it != data.end()) {
            position.value = std::accumulate(it->second.begin(), it->second.end(), 0.0);
        }
        steps.positions.push_back(position);
        x += steps.stepSize;
    }
    return steps;
}

std::optional<std::size_t> hoveredStepIndex(double x, double stepSize, std::size_t stepCount) {
    // Written as negations so that not-a-number is refused as well.
    if (!(stepSize > 0) || !(x >= 0)) {
        return std::nullopt;
    }
    const double index = std::floor(x / stepSize);
    // Compared as a double, because converting an out-of-range double to an integer is undefined.
    if (index >= static_cast<double>(stepCount)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

std::optional<std::size_t> chartStepIndexOf(const DateTime& start, const DateTime& end,
                                            int granularityMinutes, const DateTime& t) {
    if (granularityMinutes < 1 || t < start || !(t < end)) {
        return std::nullopt;
    }
    // Widened before multiplying: 36 minutes in microseconds already exceed a 32-bit int.
    const std::int64_t step = std::int64_t{granularityMinutes} * 60'000'000;
    const std::int64_t offset = t.microsecondsSinceEpoch() - start.microsecondsSinceEpoch();
    if (offset % step != 0) {
        return std::nullopt;
    }
    const std::int64_t index = offset / step;
    if (index >= chartStepCount(start, end, granularityMinutes)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

double maxValueForDBResponseTime(double largestValue) {
    const double v = largestValue;
    if (v <= 0.02) {
        return 0.02;
    }
    if (v <= 0.05) {
        return 0.05;
    }
    if (v <= 0.1) {
        return 0.1;
    }
    for (double top : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        if (v < top) {
            return top;
        }
    }
    // Everything from 5 upwards ends here, values above 10 included.
    return 10;
}

} // namespace corvane
