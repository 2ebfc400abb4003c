// Peak memory of paging back: the sessions page on a stand-in server, the latest page and then
// "Load older sessions" pressed until PAGES pages of 100 sessions x 100 entries are loaded, each
// shown in the session table as it arrives (the tool's own path: the button, the state's merge,
// the table). scripts/bench compares the peak with the bytes of the answers and a bare window.
//
//   bench_older_pages [PAGES]            prints "vmhwm-kb N", "answers-bytes N" and "sessions N"
//   bench_older_pages serve PAGES        the stand-in (a process of its own, so its memory does not
//                                        count): PAGES pages, newest first, by the lastSessionLogId
//                                        asked for; prints its port, then "served BYTES" per answer

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/session_log_state.h"
#include "business/startup.h"
#include "client/serialization/serialization_manager.h"
#include "protocol/service/protocol.h"
#include "sample_server/core/project_writer.h"
#include "support/session_log_answer.h"
#include "theme/theme.h"
#include "views/logs/log_viewer.h"
#include "views/logs/older_sessions_bar.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace corvane;

namespace {

constexpr int kSessionsPerPage = 100;
constexpr int kEntriesPerSession = 100;

long statusKb(const std::string& name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            return std::stol(line.substr(name.size() + 1));
        }
    }
    return -1;
}

// Runs the event loop until `done` holds or the time is up.
template <class Done> bool waitFor(Done done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// The id after "lastSessionLogId": in a request body, or none.
std::optional<std::int64_t> boundIn(const std::string& body) {
    const std::string key = "\"lastSessionLogId\":";
    const std::size_t at = body.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(body.substr(at + key.size()));
}

int serve(int pages) {
    // One page of the benchmarks' sessions, given the ids of each page in turn: ids run from
    // pages x 100 down to 1, newest first, and a bound below 2 gets an empty page.
    auto model = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(
        bench::answer(kSessionsPerPage, kEntriesPerSession));
    const std::int64_t newest = std::int64_t(pages) * kSessionsPerPage;
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.Post(R"(/.*)", [&](const httplib::Request& request, httplib::Response& response) {
        const std::int64_t top = boundIn(request.body).value_or(newest + 1) - 1;
        auto page = std::make_shared<SessionLogResult>();
        for (std::size_t i = 0; i < model->sessionLog.size() && top - std::int64_t(i) >= 1; ++i) {
            const std::shared_ptr<SessionLogInfo>& session = model->sessionLog[i];
            const std::int64_t id = top - std::int64_t(i);
            session->sessionLogEntry->id = id;
            for (const auto& log : session->logs) {
                log->sessionLogId = id;
            }
            page->sessionLog.push_back(session);
        }
        const std::string body = SerializationManager::encode(page);
        std::printf("served %zu\n", body.size());
        std::fflush(stdout);
        response.set_content(body, "application/json; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::printf("%d\n", port);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

int pageBack(int pages) {
    QProcess server;
    server.setProgram(QCoreApplication::applicationFilePath());
    server.setArguments({"serve", QString::number(pages)});
    server.start();
    const int port = server.waitForReadyRead(10000) ? server.readLine().trimmed().toInt() : 0;
    if (port <= 0) {
        std::fprintf(stderr, "The stand-in did not start\n");
        return 1;
    }
    QTemporaryDir folder;
    const std::filesystem::path project =
        sample::ProjectWriter::write(folder.path().toStdString(), {"127.0.0.1", port, "bench-older-pages"});
    Preferences prefs(folder.path() + "/prefs.ini");
    prefs.setProjects({QString::fromStdString(project.string())});
    prefs.setCurrentProjectPath(QString::fromStdString(project.string()));
    std::ostringstream out;
    AppState state(prefs, loadStartupState(prefs, {}, out, folder.path().toStdString()), nullptr);

    // The bare window of bench_footprint, with the sessions page in it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Corvane")));
    auto* page = new LogViewer(state);
    layout->addWidget(page, 1);
    window.resize(1200, 800);
    window.show();
    SessionLogState& sessions = page->sessionLogState();
    if (!waitFor([&] { return sessions.sessionLogProvider.get().hasData() && page->table(); })) {
        std::fprintf(stderr, "The sessions did not load\n");
        return 1;
    }
    for (int loaded = 1; loaded < pages; ++loaded) {
        page->olderSessions()->button()->click();
        if (!waitFor([&] {
                return sessions.olderSessionsProvider.get().phase != OlderSessions::Phase::loading;
            }) ||
            sessions.olderSessionsProvider.get().phase != OlderSessions::Phase::more) {
            std::fprintf(stderr, "Page %d did not load\n", loaded + 1);
            return 1;
        }
        window.repaint();
    }
    // The table ends at the oldest session, as someone who paged back would see it.
    page->table()->scrollToBottom();
    window.repaint();
    const long peakKb = statusKb("VmHWM");
    const int rows = page->table()->sessionModel()->rowCount();
    server.kill();
    server.waitForFinished(5000);
    long long bytes = 0;
    for (const QByteArray& line : server.readAllStandardOutput().split('\n')) {
        if (line.startsWith("served ")) {
            bytes += line.mid(7).toLongLong();
        }
    }
    std::printf("vmhwm-kb %ld\nanswers-bytes %lld\nsessions %d\n", peakKb, bytes, rows);
    return rows == pages * kSessionsPerPage ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(Appearance::light);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == "serve" && args.size() == 3) {
        return serve(args[2].toInt());
    }
    if (args.size() <= 2) {
        const int pages = args.size() == 2 ? args[1].toInt() : 50;
        if (pages >= 1) {
            return pageBack(pages);
        }
    }
    std::fprintf(stderr, "Usage: bench_older_pages [PAGES] | serve PAGES\n");
    return 2;
}
