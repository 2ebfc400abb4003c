// The inspector's timeline of a 1,000-entry session: laid out for the chosen session and painted,
// which has to fit in one frame.
#include "theme/theme.h"
#include "views/logs/session_timeline.h"
#include "views/logs/session_timeline_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace corvane;

// logs + queries + messages entries over a session of two seconds, interleaved in `order`.
std::shared_ptr<SessionLogInfo> session(std::int64_t id, int logs, int queries, int messages) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->id = id;
    info->sessionLogEntry->time = DateTime::utc(2026, 5, 1, 12);
    info->sessionLogEntry->duration = 2.0;
    const int total = logs + queries + messages;
    std::int64_t order = 0;
    for (int i = 0; i < total; ++i) {
        if (i % 10 < 6 && logs-- > 0) {
            auto log = std::make_shared<LogEntry>();
            log->time = DateTime::fromMicrosecondsSinceEpoch(
                info->sessionLogEntry->time.microsecondsSinceEpoch() + std::int64_t(i) * 2'000'000 / total);
            log->logLevel = static_cast<LogLevel>(i % 5);
            log->message = "Order " + std::to_string(i) + " moved to the warehouse queue";
            log->error = i % 7 == 0 ? std::optional<std::string>("Bad state: order missing") : std::nullopt;
            log->order = order++;
            info->logs.push_back(log);
        } else if (i % 10 < 9 && queries-- > 0) {
            auto query = std::make_shared<QueryLogEntry>();
            query->query = "SELECT * FROM orders WHERE id = " + std::to_string(i);
            query->duration = 0.0015;
            query->slow = i % 50 == 0;
            query->order = order++;
            info->queries.push_back(query);
        } else if (messages-- > 0) {
            auto message = std::make_shared<MessageLogEntry>();
            message->messageId = i;
            message->endpoint = "chat";
            message->messageName = "post";
            message->duration = 0.01;
            message->order = order++;
            info->messages.push_back(message);
        }
    }
    return info;
}

// The geometry alone, for a look at what the paint adds.
void BM_TimelineLayout(benchmark::State& state) {
    const auto info = session(1, 600, 300, 100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SessionTimeline::of(*info, 376));
    }
}
BENCHMARK(BM_TimelineLayout)->Unit(benchmark::kMillisecond);

// Another session chosen: the view lays it out and draws it (two sessions taken in turn, so each
// round lays out anew).
void BM_TimelineShown(benchmark::State& state) {
    const std::shared_ptr<SessionLogInfo> sessions[] = {session(1, 600, 300, 100), session(2, 600, 300, 100)};
    SessionTimelineView view;
    view.resize(376, 80);
    view.show();
    QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        view.setSession(sessions[round++ % 2]);
        view.repaint();
    }
    state.counters["items"] = double(view.itemCount());
}
BENCHMARK(BM_TimelineShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(Appearance::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
