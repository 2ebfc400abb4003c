#pragma once

#include "protocol/service/server_health_metric.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

using MetricSeries = std::vector<std::shared_ptr<const ServerHealthMetric>>;

// The metric series of one server, by health check name, in the order the names were first seen.
class ServerHealthMetrics {
public:
    using Entry = std::pair<std::string, MetricSeries>;

    // Appends the reading to the series of its name, entering an empty series first for a new name.
    void add(std::shared_ptr<const ServerHealthMetric> metric);

    // The series of a name, or nullptr when the server sent none under it.
    const MetricSeries* find(std::string_view name) const;

    const std::vector<Entry>& metrics() const { return metrics_; }
    std::vector<Entry>& metrics() { return metrics_; }

private:
    std::vector<Entry> metrics_; // a handful of checks per server: lookups are linear
    std::size_t last_ = 0;       // the series the previous reading went to
};

} // namespace corvane
