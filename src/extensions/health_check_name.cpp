/*
 * Turns a health check's name and raw reading into display text, choosing the unit by the exact
 * name; names it does not know pass through unchanged.
 */
#include "extensions/health_check_name.h"

#include "extensions/formatters.h"
#include "extensions/number_format.h"

#include <cmath>

namespace corvane {

std::string formatHealthCheckName(std::string_view name) {
    if (name == "corvane_database") {
        return "Database response time";
    }
    if (name == "corvane_cpu") {
        return "CPU usage";
    }
    if (name == "corvane_memory") {
        return "Memory usage";
    }
    return std::string(name);
}

std::string formatHealthCheckValue(std::string_view name, double value) {
    static const NumberFormat oneDecimal("0.0");
    static const NumberFormat whole("0");
    if (name == "corvane_cpu" || name == "corvane_memory") {
        return oneDecimal.format(value * 100) + " %";
    }
    if (name == "corvane_database") {
        // Seconds to milliseconds: 0.0094 gives 9.4 and keeps its tenth. The cut is 9.95 because
        // 9.97 with one decimal would round to "10.0".
        const double ms = value * 1000;
        // Below 10 ms the tenth still tells one reading from the next.
        return (std::fabs(ms) < 9.95 ? oneDecimal : whole).format(ms) + " ms";
    }
    return formatters::healthMetricValueFormat().format(value);
}

} // namespace corvane
