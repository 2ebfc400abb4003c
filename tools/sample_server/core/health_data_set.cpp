/*
 * Computes health records on demand instead of storing them. The constructor fixes the borders
 * between daily, hourly and minute records; query walks the part of each range that overlaps the
 * window, and appendRecords produces the metrics and connection counts of the three servers for
 * one timestamp. Randomness is seeded anew for each timestamp and granularity, so a record does
 * not depend on which window asked for it or on earlier queries. After construction the members
 * are only read.
 */
#include "sample_server/core/health_data_set.h"

#include "sample_server/core/seeded_random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::sample {

namespace {

constexpr std::int64_t minuteUs = 60'000'000;
constexpr std::int64_t hourUs = 60 * minuteUs;
constexpr std::int64_t dayUs = 24 * hourUs;

// Rounds down to a multiple of step, also before the epoch. C++ division truncates towards zero,
// so the remainder of a negative time is negative and one more step has to come off: floorTo(-1,
// 60) has the remainder -1 and gives -1 + 1 - 60 = -60. The step must be positive.
std::int64_t floorTo(std::int64_t us, std::int64_t step) {
    const std::int64_t rest = us % step;
    return rest < 0 ? us - rest - step : us - rest;
}

// Rounds up to a multiple of step and leaves exact multiples alone: with step 60, 61 becomes 120
// and 60 stays 60.
std::int64_t ceilTo(std::int64_t us, std::int64_t step) {
    const std::int64_t floored = floorTo(us, step);
    return floored == us ? us : floored + step;
}

// The shop's load by UTC hour of the day: quiet at night, busy in the afternoon.
constexpr std::array<double, 24> loadByHour = {0.30, 0.25, 0.22, 0.20, 0.20, 0.24, 0.32, 0.45,
                                               0.60, 0.72, 0.80, 0.86, 0.90, 0.92, 0.95, 0.96,
                                               0.94, 0.90, 0.84, 0.76, 0.66, 0.55, 0.45, 0.36};

double loadAt(std::int64_t timestampUs, std::int64_t granularity) {
    if (granularity >= 1440) {
        return 0.6; // a whole day: the daily mean
    }
    // The hours since the epoch modulo 24 are the UTC hour, but negative before 1970. Adding 24
    // and reducing again brings the index into 0 to 23: hour -1 becomes 23.
    return loadByHour[static_cast<std::size_t>(floorTo(timestampUs, hourUs) / hourUs % 24 + 24) % 24];
}

double rounded(double value) {
    return std::round(value * 10000.0) / 10000.0;
}

DateTime at(std::int64_t us) {
    return DateTime::fromMicrosecondsSinceEpoch(us);
}

} // namespace

// The initialisers read startUs_, so it has to stay declared before the three borders in the
// class. For a start at 14:25, minute records begin at 14:00 the day before, hourly ones at
// midnight 30 days back and daily ones at midnight 365 days back. Each border is thus a multiple
// of the coarser step that ends there.
HealthDataSet::HealthDataSet(std::uint64_t seed, DateTime startTime)
    : seed_(seed)
    , startUs_(startTime.microsecondsSinceEpoch())
    , minuteFromUs_(floorTo(startUs_, hourUs) - dayUs)
    , hourFromUs_(floorTo(startUs_, dayUs) - 30 * dayUs)
    , dayFromUs_(floorTo(startUs_, dayUs) - 365 * dayUs) {
    SeededRandom random(mixSeed(seed, 0x4865616c7468)); // "Health"
    // The gap starts 150 to 300 minutes before the start and lasts six, so it is over before the
    // start and lies well inside the range of minute records.
    restartGapFromUs_ = floorTo(startUs_, minuteUs) - random.uniformInt(150, 300) * minuteUs;
}

const std::vector<std::string>& HealthDataSet::serverIds() {
    static const std::vector<std::string> ids = {"0", "1", "2"};
    return ids;
}

// The order has to match the checks array in appendRecords, which takes its names from here by
// index.
const std::vector<std::string>& HealthDataSet::checkNames() {
    static const std::vector<std::string> names = {"corvane_cpu", "corvane_memory", "corvane_database",
                                                   customCheck};
    return names;
}

DateTime HealthDataSet::minuteRecordsFrom() const {
    return at(minuteFromUs_);
}
DateTime HealthDataSet::hourRecordsFrom() const {
    return at(hourFromUs_);
}
DateTime HealthDataSet::dayRecordsFrom() const {
    return at(dayFromUs_);
}
DateTime HealthDataSet::stoppedServerSilentFrom() const {
    return at(floorTo(startUs_, minuteUs) - 10 * minuteUs);
}

// Tells whether a server, given by its index, has a record at this time. Silence affects minute
// records only, so hourly and daily ones exist for each server. With a start at 12:00:30, the last
// minute record of server 2 is the one of 11:49.
bool HealthDataSet::reports(std::size_t server, std::int64_t timestampUs, std::int64_t granularity) const {
    if (granularity != 1) {
        return true;
    }
    if (server == 2) {
        return timestampUs < stoppedServerSilentFrom().microsecondsSinceEpoch();
    }
    if (server == 1) {
        return timestampUs < restartGapFromUs_ || timestampUs >= restartGapFromUs_ + 6 * minuteUs;
    }
    return true;
}

std::shared_ptr<ServerHealthResult> HealthDataSet::query(DateTime start, DateTime end, DateTime now) const {
    auto result = std::make_shared<ServerHealthResult>();
    const std::int64_t startUs = start.microsecondsSinceEpoch();
    const std::int64_t endUs = end.microsecondsSinceEpoch();
    // A minute record exists once its minute has ended.
    const std::int64_t minuteToUs = std::max(minuteFromUs_, floorTo(now.microsecondsSinceEpoch(), minuteUs));
    // The ranges run from oldest to newest, and each ends where the next begins. That gives
    // results ordered by time and keeps a moment from being covered at two granularities.
    const std::array<Range, 3> ranges = {Range{dayFromUs_, hourFromUs_, 1440},
                                         Range{hourFromUs_, minuteFromUs_, 60},
                                         Range{minuteFromUs_, minuteToUs, 1}};
    for (const Range& range : ranges) {
        const std::int64_t stepUs = range.granularityMinutes * minuteUs;
        // Rounding the start up keeps t on the grid of the step: a window from 10:00:20 begins
        // with the minute record of 10:01. An empty or reversed window leaves the loop without a
        // pass.
        const std::int64_t from = std::max(range.fromUs, ceilTo(startUs, stepUs));
        const std::int64_t to = std::min(range.toUs, endUs);
        for (std::int64_t t = from; t < to; t += stepUs) {
            appendRecords(*result, t, range.granularityMinutes);
        }
    }
    return result;
}

void HealthDataSet::appendRecords(ServerHealthResult& result, std::int64_t timestampUs,
                                  std::int64_t granularity) const {
    const std::int64_t minuteIndex = floorTo(timestampUs, minuteUs) / minuteUs;
    // The granularity is part of the seed because a daily, an hourly and a minute record can share
    // a timestamp and would otherwise draw the same numbers.
    SeededRandom random(
        mixSeed(seed_, static_cast<std::uint64_t>(granularity), static_cast<std::uint64_t>(minuteIndex)));
    const double load = loadAt(timestampUs, granularity);
    // Finer records show short spikes; coarse ones are means in which a spike is rarer but an
    // unhealthy moment somewhere in the period is likelier.
    const double spikeChance = granularity == 1 ? 0.01 : granularity == 60 ? 0.03 : 0.05;
    const double failureChance = granularity == 1 ? 0.04 : granularity == 60 ? 0.12 : 0.2;

    for (std::size_t server = 0; server < serverIds().size(); ++server) {
        // Every draw happens whether or not the server reports, so the other servers' values do
        // not depend on which servers were silent.
        const double serverWeight = server == 2 ? 0.6 : 1.0;
        // The order of the draws is part of the data: adding, removing or moving one changes the
        // values drawn after it, for this server and the ones that follow.
        const double cpuNoise = random.uniformReal(-0.05, 0.05);
        const bool cpuSpike = random.chance(spikeChance);
        const double memoryNoise = random.uniformReal(-0.03, 0.03);
        const double databaseNoise = random.skewedLow(0.0, 0.02);
        const bool databaseSpike = random.chance(spikeChance / 2);
        const double databaseSpikeValue = random.uniformReal(0.6, 2.0);
        const double gatewayValue = random.uniformReal(0.08, 0.35);
        const bool gatewayFailed = random.chance(failureChance);
        const double gatewayFailedValue = random.uniformReal(2.0, 5.0);
        // The cast drops the fraction. At load 0.96 a server of full weight gets 38 plus the draw
        // of 0 to 6, and server 2 gets 23 plus its draw.
        const std::int64_t active =
            random.uniformInt(0, 6) + static_cast<std::int64_t>(40.0 * load * serverWeight);
        const std::int64_t idle = random.uniformInt(0, 20);
        const std::int64_t closing = random.uniformInt(0, 3);
        if (!reports(server, timestampUs, granularity)) {
            continue;
        }

        // A spike crosses the 0.9 limit only under high load: at load 0.96 and full weight it
        // gives 0.05 + 0.432 + 0.45 = 0.932 before noise, at load 0.20 just 0.59.
        const double cpu =
            rounded(std::min(1.0, 0.05 + 0.45 * load * serverWeight + cpuNoise + (cpuSpike ? 0.45 : 0.0)));
        const double memory = rounded(0.35 + 0.2 * load + (server == 1 ? 0.1 : 0.0) + memoryNoise);
        // A spike replaces the normal value instead of adding to it. It starts at 0.6, above the
        // limit of 0.5, so it is always unhealthy, while normal values stay far below.
        const double database =
            rounded(databaseSpike ? databaseSpikeValue : 0.002 + 0.01 * load + databaseNoise);
        const double gateway = rounded(gatewayFailed ? gatewayFailedValue : gatewayValue);
        const std::array<std::pair<double, bool>, 4> checks = {
            std::pair{cpu, cpu < 0.9}, std::pair{memory, memory < 0.9}, std::pair{database, database < 0.5},
            std::pair{gateway, !gatewayFailed}};
        // Packs minute, granularity and server into an id that stays the same across queries. Each
        // server takes five ids, four metrics and one connection record, so three servers use 15
        // of the 16 places. Minute index 120, hourly, server 2 gives (480 + 1) * 16 + 10 = 7706,
        // and its connection record gets 7710. A fourth server or a fifth check would need a wider
        // spacing.
        const std::int64_t idBase = (minuteIndex * 4 + (granularity == 1    ? 0
                                                        : granularity == 60 ? 1
                                                                            : 2)) *
                                        16 +
                                    static_cast<std::int64_t>(server) * 5;
        for (std::size_t check = 0; check < checks.size(); ++check) {
            auto metric = std::make_shared<ServerHealthMetric>();
            metric->id = idBase + static_cast<std::int64_t>(check);
            metric->name = checkNames()[check];
            metric->serverId = serverIds()[server];
            metric->timestamp = at(timestampUs);
            metric->isHealthy = checks[check].second;
            metric->value = checks[check].first;
            metric->granularity = granularity;
            result.metrics.push_back(std::move(metric));
        }
        auto connections = std::make_shared<ServerHealthConnectionInfo>();
        connections->id = idBase + 4;
        connections->serverId = serverIds()[server];
        connections->timestamp = at(timestampUs);
        connections->active = active;
        connections->closing = closing;
        connections->idle = idle;
        connections->granularity = granularity;
        result.connectionInfos.push_back(std::move(connections));
    }
}

} // namespace corvane::sample
