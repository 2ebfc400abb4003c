/*
 * Changes the bucket size of a series of readings in one pass. feed() passes a record to
 * feedRecord(), which keeps it, merges it into the open bucket or expands it into copies,
 * depending on how its granularity compares with the target; finish() closes the last bucket and
 * gives the result away. The merging steps open(), take() and close() and the copying step
 * copyAt() are overloaded per record type, so the template itself treats metrics and connection
 * records alike. At most one bucket is open at a time, which is why readings must arrive in time
 * order.
 */
#include "extensions/health_reshape.h"

#include "extensions/date_util.h"
#include "extensions/unsupported_operation.h"

#include <algorithm>

namespace corvane {

namespace {

DateTime bucketStart(const DateTime& t, int target) {
    // Merging happens at targets 60 and 1440 alone, so anything but 60 means a day here and in
    // inBucket().
    return target == 60 ? floorHour(t) : floorDay(t);
}

bool inBucket(const DateTime& t, const DateTime& start, int target) {
    return target == 60 ? isSameHour(t, start) : isSameDay(t, start);
}

// Calls make with the timestamp of each copy of a coarser reading: UTC, built from the calendar fields
// of the floored instant plus the offset, so minutes past 59 roll over into the following hours.
template <class Make> void expand(const DateTime& timestamp, std::int64_t from, int target, Make make) {
    DateTime floored;
    int count = 0;
    if (from == 60 && target == 1) {
        floored = floorHour(timestamp);
        count = 60;
    } else if (from == 1440 && target == 1) {
        floored = floorDay(timestamp);
        count = 1440;
    } else if (from == 1440 && target == 60) {
        floored = floorDay(timestamp);
        count = 24;
    } else {
        return; // no other pair is supported: the reading is dropped
    }
    const DateTime::Fields f = floored.fields();
    for (int k = 0; k < count; ++k) {
        // A day split into hours has k up to 23, so the last copy gets minute 23 * 60 = 1380,
        // which is 23:00.
        make(DateTime::utc(f.year, f.month, f.day, f.hour, f.minute + k * target));
    }
}

// What each kind of reading contributes to a bucket, and the reading a closed bucket or a copy makes.
template <class Bucket> void take(Bucket& b, const ServerHealthMetric& m) {
    b.sum += m.value;
    ++b.count;
    b.healthy = b.healthy && m.isHealthy;
}

template <class Bucket> void take(Bucket& b, const ServerHealthConnectionInfo& c) {
    // The first reading replaces the initial 0 instead of competing with it; count must therefore
    // be raised after the three fields are set.
    b.active = b.count == 0 ? c.active : std::max(b.active, c.active);
    b.closing = b.count == 0 ? c.closing : std::max(b.closing, c.closing);
    b.idle = b.count == 0 ? c.idle : std::max(b.idle, c.idle);
    ++b.count;
}

template <class Bucket> void open(Bucket& b, const ServerHealthMetric& m) {
    b.name = m.name;
    b.serverId = m.serverId;
}

template <class Bucket> void open(Bucket& b, const ServerHealthConnectionInfo& c) {
    b.serverId = c.serverId;
}

// The unnamed pointer parameter carries no data: callers pass a null Record* so that its type
// picks between the two close() overloads.
template <class Bucket>
std::shared_ptr<const ServerHealthMetric> close(const Bucket& b, int target, ServerHealthMetric*) {
    auto m = std::make_shared<ServerHealthMetric>();
    m->name = b.name;
    m->serverId = b.serverId;
    m->timestamp = b.start;
    m->isHealthy = b.healthy;
    // count is at least 1, because feedRecord() takes a reading right after opening a bucket. Each
    // reading weighs the same whatever its own granularity: 10, 20 and 60 give 30.
    m->value = b.sum / static_cast<double>(b.count);
    m->granularity = target;
    return m;
}

template <class Bucket>
std::shared_ptr<const ServerHealthConnectionInfo> close(const Bucket& b, int target,
                                                        ServerHealthConnectionInfo*) {
    auto c = std::make_shared<ServerHealthConnectionInfo>();
    c->serverId = b.serverId;
    c->timestamp = b.start;
    c->active = b.active;
    c->closing = b.closing;
    c->idle = b.idle;
    c->granularity = target;
    return c;
}

std::shared_ptr<const ServerHealthMetric> copyAt(const ServerHealthMetric& m, const DateTime& t, int target) {
    auto copy = std::make_shared<ServerHealthMetric>();
    copy->name = m.name;
    copy->serverId = m.serverId;
    copy->timestamp = t;
    copy->isHealthy = m.isHealthy;
    copy->value = m.value;
    copy->granularity = target;
    return copy;
}

std::shared_ptr<const ServerHealthConnectionInfo> copyAt(const ServerHealthConnectionInfo& c,
                                                         const DateTime& t, int target) {
    auto copy = std::make_shared<ServerHealthConnectionInfo>();
    copy->serverId = c.serverId;
    copy->timestamp = t;
    copy->active = c.active;
    copy->closing = c.closing;
    copy->idle = c.idle;
    copy->granularity = target;
    return copy;
}

} // namespace

template <class Record>
SeriesReshaper<Record>::SeriesReshaper(int targetGranularity)
    : target_(targetGranularity) {
    if (target_ != 1 && target_ != 60 && target_ != 1440) {
        throw UnsupportedOperation("Unknown granularity: " + std::to_string(target_));
    }
}

template <class Record> void SeriesReshaper<Record>::feed(const std::shared_ptr<Record>& record) {
    feedRecord(record);
}

template <class Record> void SeriesReshaper<Record>::feed(const std::shared_ptr<const Record>& record) {
    feedRecord(record);
}

template <class Record>
template <class Pointer>
void SeriesReshaper<Record>::feedRecord(const Pointer& record) {
    if (!record) {
        return;
    }
    const std::int64_t granularity = record->granularity;
    if (granularity == target_) {
        // Shares the caller's record instead of copying it, so its timestamp is not floored.
        out_.push_back(record);
    } else if (granularity < target_) {
        if (target_ == 1) {
            return; // nothing is finer than a minute
        }
        // A reading is compared with the open bucket alone. A return to an earlier hour opens a
        // second bucket for that hour rather than extending the first.
        if (bucket_ && !inBucket(record->timestamp, bucket_->start, target_)) {
            out_.push_back(close(*bucket_, target_, static_cast<Record*>(nullptr)));
            bucket_.reset();
        }
        if (!bucket_) {
            bucket_.emplace();
            bucket_->start = bucketStart(record->timestamp, target_);
            open(*bucket_, *record);
        }
        take(*bucket_, *record);
    } else {
        expand(record->timestamp, granularity, target_,
               [&](const DateTime& t) { out_.push_back(copyAt(*record, t, target_)); });
    }
}

template <class Record> std::vector<std::shared_ptr<const Record>> SeriesReshaper<Record>::finish() {
    if (bucket_) {
        out_.push_back(close(*bucket_, target_, static_cast<Record*>(nullptr)));
        bucket_.reset();
    }
    // A member is not moved implicitly on return; without std::move the whole vector would be
    // copied.
    return std::move(out_);
}

// The template bodies live here, so these instantiations supply the code the header's extern
// declarations promise; a further record type needs its own line here and its own overloads above.
template class SeriesReshaper<ServerHealthMetric>;
template class SeriesReshaper<ServerHealthConnectionInfo>;

MetricSeries reshapeMetrics(const MetricSeries& series, int targetGranularity) {
    SeriesReshaper<ServerHealthMetric> reshaper(targetGranularity);
    for (const auto& record : series) {
        reshaper.feed(record);
    }
    return reshaper.finish();
}

ConnectionSeries reshapeConnections(const ConnectionSeries& series, int targetGranularity) {
    SeriesReshaper<ServerHealthConnectionInfo> reshaper(targetGranularity);
    for (const auto& record : series) {
        reshaper.feed(record);
    }
    return reshaper.finish();
}

} // namespace corvane
