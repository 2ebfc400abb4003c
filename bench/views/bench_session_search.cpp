// A keystroke in the sessions page's search over 100 sessions of 1,000 entries each: the query
// parsed, every session's text searched, the table's rows replaced and its rows painted. The worst
// keystroke is one whose terms occur nowhere (every byte of every session is read, and the previous
// search does not narrow the next); a common one finds its term early in each session.

#include "extensions/session_log_info_extension.h"
#include "extensions/session_search.h"
#include "protocol/service/protocol.h"
#include "support/session_log_answer.h"
#include "theme/theme.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

SessionLogList sessions(int count, int entries) {
    const std::string& text = bench::answer(count, entries);
    auto result = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
    sortSessionLogEntries(result->sessionLog);
    return result->sessionLog;
}

// Types the two texts in turn into a shown table's search, each time from the other.
void keystroke(benchmark::State& state, const char* first, const char* second) {
    SessionLogTable table(sessions(int(state.range(0)), int(state.range(1))), {});
    table.resize(1200, 700);
    table.show();
    SessionLogTableModel* model = table.sessionModel();
    model->setSearch(parseSearchQuery("x")); // the index is made with the first search of a fetch
    table.viewport()->repaint();
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        const std::string typed = toggle ? first : second;
        model->setSearch(parseSearchQuery(typed));
        table.viewport()->repaint();
    }
    state.counters["shown"] = model->rowCount();
}

void keystrokeNowhere(benchmark::State& state) {
    keystroke(state, "zebra-crossing-1", "\"no such phrase\"");
}

void keystrokeCommon(benchmark::State& state) {
    keystroke(state, "payment", "timeoutexception");
}

// Field terms, one of them read from every session's queries once per list.
void keystrokeFields(benchmark::State& state) {
    keystroke(state, "is:failed duration>0.45 -endpoint:cart", "has:repeated -is:slow queries>10");
}

// Made once per fetch, when the first search needs it.
void indexBuilt(benchmark::State& state) {
    const SessionLogList list = sessions(int(state.range(0)), int(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const SessionSearchIndex index(list);
        bytes = 0;
        for (std::size_t i = 0; i < index.size(); ++i) {
            bytes += index.text(i).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

} // namespace

BENCHMARK(keystrokeNowhere)->Args({100, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeCommon)->Args({100, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(indexBuilt)->Args({100, 1000})->Unit(benchmark::kMillisecond);
// Many loaded sessions (five thousand, as after paging back): the same keystrokes.
BENCHMARK(keystrokeNowhere)->Args({5000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeFields)->Args({5000, 100})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(Appearance::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
