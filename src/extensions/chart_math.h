#pragma once

#include "client/serialization/date_time.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The values of a time chart: per step start instant, one value per series, bottom series first.
using TimeChartData = std::map<DateTime, std::vector<double>>;

// One step as the hover logic sees it: its centre in the drawing area and the sum of its values
// (absent when the chart has no entry for the step).
struct TimeChartPosition {
    double x = 0;
    std::optional<double> value;
    bool operator==(const TimeChartPosition&) const = default;
};

struct TimeChartSteps {
    double stepSize = 0;
    std::vector<TimeChartPosition> positions;
};

// The chart's text of a value: value × multiplier rounded half away from zero, then the suffix as
// given (it carries its own leading space where one is wanted): 0.05, 1000, " ms" gives "50 ms".
std::string formatChartValue(double value, double valueMultiplier, std::string_view valueSuffix);

// Whole minutes from start to end divided by the step length, remainder dropped (0 for an empty or
// reversed span).
std::int64_t chartStepCount(const DateTime& start, const DateTime& end, int granularityMinutes);

// The steps from start (inclusive) to end (exclusive), granularityMinutes apart, laid over a drawing
// area chartWidth wide. A span shorter than one step has no positions. Throws ArgumentError for a
// step length below one minute.
TimeChartSteps chartPositions(const TimeChartData& data, const DateTime& start, const DateTime& end,
                              int granularityMinutes, double chartWidth);

// The index of the step under a pointer at x, or none when x lies outside the steps.
std::optional<std::size_t> hoveredStepIndex(double x, double stepSize, std::size_t stepCount);

// The index of the step that starts at t, or none when t is no step start of the span.
std::optional<std::size_t> chartStepIndexOf(const DateTime& start, const DateTime& end,
                                            int granularityMinutes, const DateTime& t);

// The top of the database response-time scale for the largest value (seconds). Up to 0.1 the bound is
// inclusive, above it exclusive: 0.1 gives 0.1 but 0.2 gives 0.5.
double maxValueForDBResponseTime(double largestValue);

} // namespace corvane
