// The session inspector with a large session: from the selection to the first frame on screen, and a
// megabyte of SQL or log text opening its dialog.
#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "theme/theme.h"
#include "views/dialogs/log_entry_details_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/log_entry_list_prop.h"
#include "views/logs/session_log_properties.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>
#include <sstream>

namespace {

using namespace corvane;

AppState* appState = nullptr;

std::shared_ptr<SessionLogInfo> largeSession(int logs, int queries, int messages) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->id = 1;
    info->sessionLogEntry->endpoint = "order";
    info->sessionLogEntry->method = "list";
    info->sessionLogEntry->error = "Exception: payment declined";
    info->sessionLogEntry->stackTrace =
        "#0      OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:12:5)\n"
        "#1      main (dart:core/main.dart:1:1)";
    for (int m = 0; m < messages; ++m) {
        auto message = std::make_shared<MessageLogEntry>();
        message->sessionLogId = 1;
        message->messageId = m;
        message->endpoint = "chat";
        message->messageName = "message" + std::to_string(m);
        message->order = m;
        info->messages.push_back(message);
    }
    for (int i = 0; i < logs; ++i) {
        auto log = std::make_shared<LogEntry>();
        log->sessionLogId = 1;
        if (messages > 0) {
            log->messageId = i % messages;
        }
        log->logLevel = static_cast<LogLevel>(i % 5);
        log->message = "Order " + std::to_string(i) +
                       " moved to the warehouse queue; the customer was notified " +
                       "by e-mail and the invoice was queued for the accounting run tonight";
        if (i % 7 == 0) {
            log->error = "Bad state: order missing";
            log->stackTrace = "#0      f (package:shop_server/a.dart:1:1)";
        }
        log->order = i;
        info->logs.push_back(log);
    }
    for (int i = 0; i < queries; ++i) {
        auto query = std::make_shared<QueryLogEntry>();
        query->sessionLogId = 1;
        query->query = "SELECT id, customer, total FROM orders WHERE customer = " + std::to_string(i) +
                       " AND state = 'open' ORDER BY created DESC LIMIT 50";
        query->duration = 0.0004 * i;
        query->numRows = i % 3;
        query->order = i;
        info->queries.push_back(query);
    }
    return info;
}

// Counts the paints of a widget, to make sure a measured frame really drew the rows.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Selecting the session: the page's inspector is given it, one turn of the event loop lays it out,
// and the window is drawn. The lists lay out the rows of their first batch at once and the rest in
// later turns of the event loop.
void BM_ShowInspector(benchmark::State& state) {
    const auto session = largeSession(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    QWidget host;
    host.resize(420, 900);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* inspector = new SessionLogProperties(*appState);
    layout->addWidget(inspector);
    host.show();
    QCoreApplication::processEvents();
    int painted = 0;
    for (auto _ : state) {
        PaintCounter counter;
        for (EntryListView* list : inspector->findChildren<EntryListView*>()) {
            list->viewport()->installEventFilter(&counter);
        }
        inspector->setSession(session);
        QCoreApplication::processEvents();
        const auto lists = inspector->findChildren<EntryListView*>();
        // Laid out in that turn: the rows already give the lists something to scroll.
        bool laidOut = lists.size() == 2;
        for (EntryListView* list : lists) {
            laidOut = laidOut && list->verticalScrollBar()->maximum() > 0;
        }
        host.repaint();
        state.PauseTiming();
        painted += laidOut && counter.paints >= 2;
        for (EntryListView* list : lists) {
            list->viewport()->removeEventFilter(&counter);
        }
        inspector->setSession(nullptr);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lists_drawn"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShowInspector)
    ->Args({600, 300, 100})
    ->Args({1000, 500, 0})
    ->Args({1000, 500, 50})
    ->Unit(benchmark::kMillisecond);

// The same, until every row of both lists has been laid out (the scroll bars know the full height).
void BM_InspectorFullyLaidOut(benchmark::State& state) {
    const auto session = largeSession(1000, 500, 0);
    QWidget host;
    host.resize(420, 900);
    auto* layout = new QVBoxLayout(&host);
    auto* inspector = new SessionLogProperties(*appState);
    layout->addWidget(inspector);
    host.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        inspector->setSession(session);
        host.repaint();
        for (EntryListView* list : inspector->findChildren<EntryListView*>()) {
            list->setLayoutMode(QListView::SinglePass);
            list->doItemsLayout();
        }
        state.PauseTiming();
        for (EntryListView* list : inspector->findChildren<EntryListView*>()) {
            list->setLayoutMode(QListView::Batched);
        }
        inspector->setSession(nullptr);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InspectorFullyLaidOut)->Unit(benchmark::kMillisecond);

std::string megabyte(bool lines) {
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i) {
        text += "SELECT * FROM orders WHERE id = " + std::to_string(i) + (lines ? "\n" : " OR ");
    }
    return text;
}

// A megabyte of SQL (one line, or many) opening its dialog, up to the first frame.
void BM_OpenQueryDialogMegabyte(benchmark::State& state) {
    auto query = std::make_shared<QueryLogEntry>();
    query->query = megabyte(state.range(0) != 0);
    query->duration = 0.2;
    for (auto _ : state) {
        auto* dialog = new QueryLogEntryDetailsDialog(*appState, query, nullptr);
        dialog->show();
        dialog->repaint();
        state.PauseTiming();
        delete dialog;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenQueryDialogMegabyte)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A row of the inspector with a megabyte log message: the row is cut before it is laid out.
void BM_MegabyteLogRow(benchmark::State& state) {
    auto info = largeSession(0, 0, 0);
    auto log = std::make_shared<LogEntry>();
    log->message = megabyte(false);
    info->logs.push_back(log);
    for (auto _ : state) {
        auto* list = new LogEntryListProp(*appState, info, 200, true, 3);
        list->resize(376, 240);
        list->show();
        list->repaint();
        state.PauseTiming();
        delete list;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MegabyteLogRow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(Appearance::light);
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.ini");
    std::ostringstream out;
    AppState state(prefs, loadStartupState(prefs, {}, out), nullptr);
    appState = &state;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
