// From a decoded 100-session answer to the session table laid out and painted once, for small and
// large sessions: the table must cost the same whatever the sessions hold.

#include "extensions/session_log_info_extension.h"
#include "protocol/service/protocol.h"
#include "support/session_log_answer.h"
#include "theme/theme.h"
#include "views/logs/session_log_table.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

void sessionTableShown(benchmark::State& state) {
    const std::string& text = bench::answer(int(state.range(0)), int(state.range(1)));
    auto result = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
    sortSessionLogEntries(result->sessionLog);
    for (auto _ : state) {
        SessionLogTable table(result->sessionLog, {});
        table.resize(1200, 700);
        QPixmap frame = table.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    state.counters["sessions"] = double(result->sessionLog.size());
}

// The answer as it arrives, decoded alone: the yardstick of answerToTable.
void answerDecoded(benchmark::State& state) {
    const std::string& text = bench::answer(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto result = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
        benchmark::DoNotOptimize(result.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

// The whole way from the answer's bytes to the table on screen: decoded, sorted, laid out, painted.
void answerToTable(benchmark::State& state) {
    const std::string& text = bench::answer(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto result = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
        sortSessionLogEntries(result->sessionLog);
        SessionLogTable table(result->sessionLog, {});
        table.resize(1200, 700);
        QPixmap frame = table.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(answerDecoded)->Args({100, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(answerToTable)->Args({100, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(sessionTableShown)->Args({100, 50})->Args({100, 1000})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(Appearance::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
