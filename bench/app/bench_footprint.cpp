// Memory and idle CPU of the tool, one figure per run; scripts/bench starts each in a fresh process
// (so peaks do not mix) on the offscreen platform, inside a D-Bus session.
//
//   bench_footprint answer FILE       writes the 100 x 1,000 entry answer of the benchmarks to FILE
//   bench_footprint bare              a bare window with one label: its peak memory
//   bench_footprint load FILE         the same window, then a session log answer served from FILE by a
//                                     second process, fetched through the tool's client and shown in
//                                     the session table: peak memory
//   bench_footprint refresh N         the tool's window on a sample server's project, the sessions
//                                     page refreshed N times after a warm-up: resident memory growth
//   bench_footprint idle SECONDS      the same window with the sessions loaded, then the event loop
//                                     left alone: CPU time used
//
// Each prints one line "NAME VALUE" that the script reads.

#include "accounts/account_authentication_key_manager.h"
#include "accounts/session_manager.h"
#include "business/app_state.h"
#include "business/preferences.h"
#include "business/session_log_state.h"
#include "business/startup.h"
#include "client/call/service_key_manager.h"
#include "extensions/session_log_info_extension.h"
#include "protocol/account/endpoints/client.h"
#include "protocol/service/endpoints/client.h"
#include "protocol/service/protocol.h"
#include "support/session_log_answer.h"
#include "theme/theme.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_table.h"
#include "views/navigation/corvane_gui_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPixmapCache>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>
#include <httplib.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace corvane;

namespace {

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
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

// Outside exec() processEvents() leaves objects given to deleteLater() alone: they are deleted here
// explicitly, as the running event loop of the tool would, or they would pile up as a false leak.
void deleteLaterNow() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void settle(int ms = 200) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        deleteLaterNow();
    }
}

// The bare window every footprint is compared with.
struct BareWindow {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    BareWindow() {
        layout->addWidget(new QLabel(QStringLiteral("Corvane")));
        window.resize(1200, 800);
        window.show();
        settle();
        window.repaint();
    }
};

int writeAnswer(const QString& path) {
    const std::string& text = bench::answer(100, 1000);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("bytes %zu\n", text.size());
    return 0;
}

int bare() {
    BareWindow bare;
    std::printf("vmhwm-kb %ld\n", statusKb("VmHWM"));
    return 0;
}

// Serves the file's bytes to every POST, from a process of its own so they do not count here.
int serve(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const std::string body(bytes.constData(), std::size_t(bytes.size()));
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.Post(R"(/.*)", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::printf("%d\n", port);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

QCoro::Task<SessionLogList> fetch(service::Client& client) {
    const std::optional<std::int64_t> count = 100;
    const std::shared_ptr<SessionLogFilter> filter;
    std::shared_ptr<SessionLogResult> result = co_await client.insights.getSessionLog(count, filter);
    co_return std::move(result->sessionLog);
}

// The answer fetched through the tool's own client from a server holding FILE, sorted as the page
// sorts it and shown in the session table.
int load(const QString& path) {
    QProcess server;
    server.setProgram(QCoreApplication::applicationFilePath());
    server.setArguments({"serve", path});
    server.start();
    const int port = server.waitForReadyRead(10000) ? server.readLine().trimmed().toInt() : 0;
    if (port <= 0) {
        std::fprintf(stderr, "The answer server did not start\n");
        return 1;
    }
    BareWindow bare;
    SessionLogList sessions;
    {
        service::Client client(QStringLiteral("http://127.0.0.1:%1/").arg(port).toStdString(),
                               std::make_shared<ServiceKeyManager>("GUI", "bench"));
        sessions = QCoro::waitFor(fetch(client));
    }
    sortSessionLogEntries(sessions);
    auto* table = new SessionLogTable(sessions);
    bare.layout->addWidget(table, 1);
    settle();
    bare.window.repaint();
    std::printf("vmhwm-kb %ld\n", statusKb("VmHWM"));
    server.kill();
    server.waitForFinished(5000);
    return 0;
}

// The sample server with a demo project of its own, and the tool's window on that project.
struct ServedWindow {
    QTemporaryDir folder;
    QProcess server;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<AppState> state;
    // A signed-in account, as after an earlier run; its service is never reached.
    std::shared_ptr<AccountAuthenticationKeyManager> accountKeys;
    std::unique_ptr<account::Client> accountClient;
    std::unique_ptr<SessionManager> session;
    std::unique_ptr<CorvaneGuiApp> window;
    LogViewer* page = nullptr;

    bool start() {
        server.setProgram(QStringLiteral(CORVANE_SAMPLE_SERVER));
        server.setArguments({"--port", "0", "--write-project", folder.path(), "--seed", "7"});
        server.start();
        if (!server.waitForReadyRead(10000) || server.readLine().trimmed().toInt() <= 0) {
            std::fprintf(stderr, "The sample server did not start\n");
            return false;
        }
        const QString project = folder.path() + "/shop_server";
        prefs = std::make_unique<Preferences>(folder.path() + "/prefs.ini");
        prefs->setProjects({project});
        prefs->setCurrentProjectPath(project);
        std::ostringstream out;
        state = std::make_unique<AppState>(
            *prefs, loadStartupState(*prefs, {}, out, folder.path().toStdString()), nullptr);
        accountKeys = std::make_shared<AccountAuthenticationKeyManager>(
            "production", SharedPreferenceStorage(folder.path() + "/prefs.ini"), "corvane-gui-bench");
        accountClient = std::make_unique<account::Client>(accountKeys, "http://127.0.0.1:9/");
        session = std::make_unique<SessionManager>(accountClient->modules.auth);
        auto user = std::make_shared<UserInfo>();
        user->userIdentifier = "bench@example.com";
        QCoro::waitFor(session->registerSignedInUser(user, 1, "bench-key"));
        window = std::make_unique<CorvaneGuiApp>(*state, *session, *accountClient, Appearance::light);
        window->resize(1200, 800);
        window->show();
        QElapsedTimer timer;
        timer.start();
        while (!(page = window->findChild<LogViewer*>()) && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return page && waitLoaded();
    }

    bool waitLoaded() {
        QElapsedTimer timer;
        timer.start();
        while (!(page->sessionLogState().sessionLogProvider.get().hasData() && page->table())) {
            if (timer.elapsed() > 10000) {
                std::fprintf(stderr, "The sessions did not load\n");
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            deleteLaterNow();
        }
        return true;
    }

    bool refresh(int times) {
        for (int i = 0; i < times; ++i) {
            page->refresh();
            if (!waitLoaded()) {
                return false;
            }
            window->repaint();
        }
        return true;
    }

    ~ServedWindow() {
        window.reset();
        server.kill();
        server.waitForFinished(5000);
    }
};

int refresh(int times) {
    ServedWindow served;
    // Caches (fonts, glyphs, the decoder's buffers) fill in the first refreshes.
    if (!served.start() || !served.refresh(100)) {
        return 1;
    }
    settle();
    const long before = statusKb("VmRSS");
    const std::size_t heapBefore = mallinfo2().uordblks;
    if (!served.refresh(times)) {
        return 1;
    }
    settle();
    const long after = statusKb("VmRSS");
    const std::size_t heapAfter = mallinfo2().uordblks;
    std::printf("growth-kb %ld\n", after - before);
    // The heap in use tells a leak from pages the allocator merely keeps; the style's pixmap cache
    // (bounded by QPixmapCache::cacheLimit()) is told apart by emptying it.
    QPixmapCache::clear();
    const std::size_t heapCleared = mallinfo2().uordblks;
    std::fprintf(stderr,
                 "resident %ld kB after the warm-up, %ld kB after %d refreshes; heap in use %zu kB, then %zu "
                 "kB, %zu kB without the pixmap cache (limit %d kB)\n",
                 before, after, times, heapBefore / 1024, heapAfter / 1024, heapCleared / 1024,
                 QPixmapCache::cacheLimit());
    return 0;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int idle(int seconds) {
    ServedWindow served;
    if (!served.start()) {
        return 1;
    }
    settle(1000);
    const double before = cpuSeconds();
    // The event loop alone: whatever runs now is the tool's own timers and sockets.
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    const double used = cpuSeconds() - before;
    std::printf("cpu-ms %.1f\n", used * 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(Appearance::light);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == "answer" && args.size() == 3) {
        return writeAnswer(args[2]);
    }
    if (mode == "bare") {
        return bare();
    }
    if (mode == "serve" && args.size() == 3) {
        return serve(args[2]);
    }
    if (mode == "load" && args.size() == 3) {
        return load(args[2]);
    }
    if (mode == "refresh" && args.size() == 3) {
        return refresh(args[2].toInt());
    }
    if (mode == "idle" && args.size() == 3) {
        return idle(args[2].toInt());
    }
    std::fprintf(stderr,
                 "Usage: bench_footprint answer FILE | bare | load FILE | refresh N | idle SECONDS\n");
    return 2;
}
