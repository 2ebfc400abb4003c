/*
 * Compares the whole name, case included, with three known ones and returns a copy of any other,
 * even an empty one.
 */
#include "extensions/health_check_name.h"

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

} // namespace corvane
