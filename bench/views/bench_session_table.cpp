// From a decoded 100-session answer to the session table laid out and painted once, for small and
// large sessions: the table must cost the same whatever the sessions hold. The table paints into one
// image made before the loop, as a window paints into the backing store it already has (a new
// 3 MB image per paint would time the system handing out fresh memory).

#include "extensions/session_log_info_extension.h"
#include "protocol/service/protocol.h"
#include "support/session_log_answer.h"
#include "theme/theme.h"
#include "views/logs/session_log_table.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <memory>

using namespace corvane;

namespace {

void sessionTableShown(benchmark::State& state) {
    const std::string& text = bench::answer(int(state.range(0)), int(state.range(1)));
    auto result = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
    sortSessionLogEntries(result->sessionLog);
    QImage frame(1200, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        SessionLogTable table(result->sessionLog, {});
        table.resize(frame.size());
        table.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["sessions"] = double(result->sessionLog.size());
}

// The answer as the client hands it over (with the parser's padding after it), decoded alone: the
// yardstick of answerToTable. As in the decode benchmark, freeing the records is not timed.
void answerDecoded(benchmark::State& state) {
    std::string text = bench::answer(int(state.range(0)), int(state.range(1)));
    text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    for (auto _ : state) {
        auto result = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
        benchmark::DoNotOptimize(result.get());
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

// The whole way from the answer's bytes to the table on screen: decoded, sorted, laid out, painted.
// The sessions page keeps one table and refills it with each answer, as here. Emptying the table
// and freeing the records are not timed, as in answerDecoded.
void answerToTable(benchmark::State& state) {
    std::string text = bench::answer(int(state.range(0)), int(state.range(1)));
    text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    QImage frame(1200, 700, QImage::Format_ARGB32_Premultiplied);
    SessionLogTable table({}, {});
    table.resize(frame.size());
    table.render(&frame);
    for (auto _ : state) {
        auto result = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
        sortSessionLogEntries(result->sessionLog);
        table.setSessions(result->sessionLog, false);
        table.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        table.setSessions({}, false);
        result.reset();
        state.ResumeTiming();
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
