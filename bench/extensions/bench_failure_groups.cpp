// Regrouping the loaded sessions' failures, as the Failures mode does for every new list: 5,000
// sessions of 100 entries each, every one failed (one in nine through its own error with a stack
// trace, the others through a stream message).

#include "extensions/failure_groups.h"
#include "extensions/session_log_info_extension.h"
#include "protocol/service/protocol.h"
#include "support/session_log_answer.h"

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

void regroup(benchmark::State& state) {
    const std::string& text = bench::answer(int(state.range(0)), int(state.range(1)));
    auto result = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
    sortSessionLogEntries(result->sessionLog);
    std::size_t groups = 0;
    for (auto _ : state) {
        const std::vector<FailureGroup> found = groupFailures(result->sessionLog, "shop_server");
        groups = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["groups"] = double(groups);
}

} // namespace

BENCHMARK(regroup)->Args({5000, 100})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
