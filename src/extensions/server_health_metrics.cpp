/*
 * Collects health readings into one series per check name, using a remembered position to avoid a
 * search when the same check repeats.
 */
#include "extensions/server_health_metrics.h"

namespace corvane {

// The metric must not be null, as its name is read at once.
void ServerHealthMetrics::add(std::shared_ptr<const ServerHealthMetric> metric) {
    // Readings come in runs of one check: try the series of the previous one first.
    if (last_ < metrics_.size() && metrics_[last_].first == metric->name) {
        metrics_[last_].second.push_back(std::move(metric));
        return;
    }
    for (std::size_t i = 0; i < metrics_.size(); ++i) {
        if (metrics_[i].first == metric->name) {
            last_ = i;
            metrics_[i].second.push_back(std::move(metric));
            return;
        }
    }
    // The old size is the index the new entry is about to get.
    last_ = metrics_.size();
    // The name is copied first because the metric is moved from in the next statement.
    std::string name = metric->name;
    metrics_.emplace_back(std::move(name), MetricSeries{std::move(metric)});
}

const MetricSeries* ServerHealthMetrics::find(std::string_view name) const {
    for (const Entry& entry : metrics_) {
        if (entry.first == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

} // namespace corvane
