// Memory and idle CPU of the tool, one figure per run; scripts/bench starts each in a fresh process
// (so peaks do not mix) on the offscreen platform, inside a D-Bus session.
//
//   bench_footprint answer FILE       writes the 100 x 1,000 entry answer of the benchmarks to FILE
//   bench_footprint bare              a bare window with one label: its peak memory
//   bench_footprint load FILE         the same window, then a session log answer read from FILE taken
//                                     as the call layer takes an answer (bytes of a reply, copied into
//                                     text, decoded) and shown in the session table: peak memory
//   bench_footprint refresh N         the tool's window on a sample server's project, the sessions
//                                     page refreshed N times after a warm-up: resident memory growth
//   bench_footprint idle SECONDS      the same window with the sessions loaded, then the event loop
//                                     left alone: CPU time used
//
// Each prints one line "NAME VALUE" that the script reads.

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/session_log_state.h"
#include "business/startup.h"
#include "extensions/session_log_info_extension.h"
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
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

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

void settle(int ms = 200) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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

int load(const QString& path) {
    BareWindow bare;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read %s\n", qPrintable(path));
        return 1;
    }
    SessionLogList sessions;
    {
        // As the call layer holds an answer: the reply's bytes, then its text.
        const QByteArray raw = file.readAll();
        const std::string text = raw.toStdString();
        sessions = service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text)->sessionLog;
    }
    sortSessionLogEntries(sessions);
    auto* table = new SessionLogTable(sessions, {});
    bare.layout->addWidget(table, 1);
    settle();
    bare.window.repaint();
    std::printf("vmhwm-kb %ld\n", statusKb("VmHWM"));
    return 0;
}

// The sample server with a demo project of its own, and the tool's window on that project.
struct ServedWindow {
    QTemporaryDir folder;
    QProcess server;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<AppState> state;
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
        window = std::make_unique<CorvaneGuiApp>(*state, Appearance::light);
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
    if (!served.refresh(times)) {
        return 1;
    }
    settle();
    const long after = statusKb("VmRSS");
    std::printf("growth-kb %ld\n", after - before);
    std::fprintf(stderr, "resident %ld kB after the warm-up, %ld kB after %d refreshes\n", before, after,
                 times);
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
