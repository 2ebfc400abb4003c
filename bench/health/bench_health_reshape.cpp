// Regrouping and reshaping one year of minute readings: 3 servers, each with a connection series and
// the CPU, memory and database checks (4 series per server).
#include "extensions/health_data.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace corvane;

namespace {

constexpr int kServers = 3;
constexpr std::int64_t kMinutesPerYear = 365 * 24 * 60;

// Built on the first call and kept for the rest of the run, so both granularities reshape the same
// readings. The benchmark calls it ahead of its timed loop, which keeps the construction out of
// the measurement.
const ServerHealthResult& yearOfMinutes() {
    static const std::shared_ptr<ServerHealthResult> result = [] {
        auto result = std::make_shared<ServerHealthResult>();
        ServerHealthResult& r = *result;
        const DateTime start = DateTime::utc(2023, 3, 6);
        const char* checks[] = {"corvane_cpu", "corvane_memory", "corvane_database"};
        // Exact final sizes: 3 x 525,600 = 1,576,800 connection readings and three times as many
        // metrics, 4,730,400, so neither vector reallocates while it fills.
        r.connectionInfos.reserve(kServers * kMinutesPerYear);
        r.metrics.reserve(3 * kServers * kMinutesPerYear);
        for (std::int64_t minute = 0; minute < kMinutesPerYear; ++minute) {
            const DateTime t =
                DateTime::fromMicrosecondsSinceEpoch(start.microsecondsSinceEpoch() + minute * 60'000'000);
            for (int s = 0; s < kServers; ++s) {
                const std::string server = "server-" + std::to_string(s);
                auto c = std::make_shared<ServerHealthConnectionInfo>();
                c->serverId = server;
                c->timestamp = t;
                c->active = minute % 7;
                c->idle = minute % 5;
                c->closing = minute % 3;
                c->granularity = 1;
                r.connectionInfos.push_back(std::move(c));
                for (const char* check : checks) {
                    auto m = std::make_shared<ServerHealthMetric>();
                    m->name = check;
                    m->serverId = server;
                    m->timestamp = t;
                    // Minutes 0, 97, 194 and so on are unhealthy for every check on every server
                    // at once.
                    m->isHealthy = minute % 97 != 0;
                    m->value = static_cast<double>(minute % 100) / 100.0;
                    m->granularity = 1;
                    r.metrics.push_back(std::move(m));
                }
            }
        }
        return result;
    }();
    return *result;
}

void BM_ReshapeYearOfMinutes(benchmark::State& state) {
    const ServerHealthResult& result = yearOfMinutes();
    const int granularity = static_cast<int>(state.range(0));
    // 365 days after the start, as the span includes 29 February 2024; the last reading, minute
    // 525,599, falls one minute before this end.
    const DateTime end = DateTime::utc(2024, 3, 5);
    const DateTime start = DateTime::utc(2023, 3, 6);
    for (auto _ : state) {
        // Constructed and destroyed inside the loop, so the time covers freeing the reshaped data
        // too.
        HealthData data(result, start, end, end, granularity);
        benchmark::DoNotOptimize(data);
    }
    // Counts input readings, 6,307,200 per iteration, whatever the granularity.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(result.metrics.size() + result.connectionInfos.size()));
}

} // namespace

// Steps of a day and of an hour: 365 against 8,760 over the span, from identical input.
BENCHMARK(BM_ReshapeYearOfMinutes)->Arg(1440)->Arg(60)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
