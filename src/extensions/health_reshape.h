#pragma once

#include "extensions/server_health_metrics.h"
#include "protocol/service/server_health_connection_info.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

using ConnectionSeries = std::vector<std::shared_ptr<const ServerHealthConnectionInfo>>;

// Reshapes one series, fed in order, to the target bucket size (1, 60 or 1440 minutes) in a single pass:
// - a reading at the target size is kept as it is (an open bucket stays open, so the result can be
//   out of time order);
// - finer readings are merged into hour or day buckets: metrics by the mean value and healthy only
//   when all were, connection counts by the largest value of each field;
// - coarser readings are expanded into copies at the target size (60 into 1, 1440 into 1, 1440
//   into 60); other pairs are dropped, as are readings finer than one minute at target 1.
// Periods without readings get nothing. Fed record by record so that a year of minute readings is
// merged without first being copied into per-series lists.
template <class Record> class SeriesReshaper {
public:
    // Throws UnsupportedOperation for a target other than 1, 60 or 1440.
    explicit SeriesReshaper(int targetGranularity);

    void feed(const std::shared_ptr<Record>& record);
    void feed(const std::shared_ptr<const Record>& record);
    // Closes the open bucket and hands over the reshaped series.
    std::vector<std::shared_ptr<const Record>> finish();

private:
    struct Bucket {
        DateTime start;
        std::string name; // metrics only
        std::string serverId;
        double sum = 0;
        std::int64_t count = 0;
        bool healthy = true;
        std::int64_t active = 0;
        std::int64_t closing = 0;
        std::int64_t idle = 0;
    };

    template <class Pointer> void feedRecord(const Pointer& record);

    int target_;
    std::optional<Bucket> bucket_;
    std::vector<std::shared_ptr<const Record>> out_;
};

extern template class SeriesReshaper<ServerHealthMetric>;
extern template class SeriesReshaper<ServerHealthConnectionInfo>;

// A whole series at once.
MetricSeries reshapeMetrics(const MetricSeries& series, int targetGranularity);
ConnectionSeries reshapeConnections(const ConnectionSeries& series, int targetGranularity);

} // namespace corvane
