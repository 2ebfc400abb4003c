#include "business/app_state.h"
#include "business/log_settings_activity.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "extensions/log_settings_revert.h"
#include "extensions/runtime_settings_extension.h"
#include "protocol/service/endpoints/client.h"

#include "sample_server_process.h"

#include <QCoroTask>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <sstream>

using namespace corvane;

namespace {

constexpr qint64 kHour = 3'600'000;

// A sample server with its demo project in a temporary folder. A restart on the same port keeps the
// secret and the project file, so a connection made earlier keeps working (the server forgets its
// settings, as a real one would on a restart).
class ServerProject {
public:
    explicit ServerProject(QStringList options = {})
        : secret_(QUuid::createUuid().toString(QUuid::WithoutBraces))
        , options_(std::move(options)) {
        start();
    }
    void start() {
        server_.reset();
        QStringList arguments =
            options_ + QStringList{"--service-secret", secret_, "--write-project", dir_.path()};
        if (port_ > 0) {
            arguments << "--port" << QString::number(port_);
        }
        server_ = std::make_unique<SampleServerProcess>(arguments);
        port_ = server_->port();
    }
    void stop() { server_.reset(); }
    bool running() const { return server_ && server_->port() > 0; }
    QString project() const { return dir_.path() + "/shop_server"; }
    QString host() const { return server_ ? server_->host() : QString(); }

private:
    QTemporaryDir dir_;
    QString secret_;
    QStringList options_;
    int port_ = 0;
    std::unique_ptr<SampleServerProcess> server_;
};

// One start of the tool: application state over preferences in a folder the test keeps, with a
// clock the test moves. A second Run on the same folder is the next start.
struct Run {
    Preferences prefs;
    std::unique_ptr<AppState> app;
    qint64 now;

    Run(const QString& prefsFile, const QStringList& projects, const QString& current, qint64 startAt)
        : prefs(prefsFile)
        , now(startAt) {
        if (!projects.isEmpty()) {
            prefs.setProjects(projects);
            prefs.setCurrentProjectPath(current);
        }
        std::ostringstream out;
        app = std::make_unique<AppState>(
            prefs, loadStartupState(prefs, {}, out, QDir::tempPath().toStdString()), nullptr);
        activity().setClock([this] { return now; });
    }
    LogSettingsActivity& activity() { return app->logSettingsActivity(); }
};

// The server's settings, read afresh.
std::shared_ptr<RuntimeSettings> serverSettings(AppState& app) {
    auto task = app.projectConfigProvider.get()->client().insights.getRuntimeSettings();
    std::shared_ptr<RuntimeSettings> out;
    bool done = false;
    task.then([&](std::shared_ptr<RuntimeSettings> s) {
        out = std::move(s);
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000)) {
        qWarning("No settings from the server");
    }
    return out;
}

bool send(AppState& app, std::shared_ptr<RuntimeSettings> settings) {
    auto task = app.projectConfigProvider.get()->client().insights.setRuntimeSettings(settings);
    bool done = false;
    task.then([&] { done = true; });
    return QTest::qWaitFor([&] { return done; }, 10000);
}

QString level(const std::shared_ptr<RuntimeSettings>& s,
              const std::optional<std::string>& endpoint = std::nullopt) {
    const LogSettings* l =
        endpoint ? getOverride(*s, endpoint, std::nullopt)->logSettings.get() : s->logSettings.get();
    return QString::fromStdString(*logSettingsFieldValue(*l, "logLevel"));
}

// Saves the global level as debug (info on a fresh sample server) for the given time, through the
// run's activity, and waits for it.
bool raiseGlobal(Run& run, std::optional<qint64> forMs) {
    const auto edited = serverSettings(*run.app);
    applyLogSetting(*edited, "global.logLevel", "debug");
    const std::uint64_t before = run.activity().latestOutcomeProvider.get().number;
    run.activity().saveForAWhile(run.app->projectConfigProvider.get(), edited, forMs);
    return QTest::qWaitFor([&] { return run.activity().latestOutcomeProvider.get().number > before; },
                           10000) &&
           run.activity().latestOutcomeProvider.get().ok;
}

// A program of the tool as a person starts it, with a home and preferences in `home`.
void startTool(QProcess& process, const QString& program, const QStringList& arguments, const QString& home,
               const QStringList& extraEnvironment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("HOME", home);
    for (const QString& variable : extraEnvironment) {
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.start(program, arguments);
}

QString latest(Run& run) {
    return QString::fromStdString(run.activity().latestOutcomeProvider.get().text);
}

} // namespace

class TestLogSettingsReverts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Saved for an hour: kept, shown with its time left, put back once the hour is up, and gone.
    void revertsOnTime() {
        ServerProject server;
        QVERIFY(server.running());
        QTemporaryDir dir;
        Run run(dir.path() + "/prefs.ini", {server.project()}, server.project(), 1'000'000'000'000);
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("info"));
        QVERIFY(raiseGlobal(run, kHour));
        QCOMPARE(latest(run), QStringLiteral("Log settings of shop_server (development) saved for 1 h"));
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("debug"));
        const auto pending = run.activity().currentPendingRevert();
        QVERIFY(pending);
        QCOMPARE(pending->revertAtMs, std::optional<qint64>(run.now + kHour));
        QCOMPARE(pending->summary, QStringLiteral("Debug logging on all endpoints"));
        QCOMPARE(run.prefs.logSettingsReverts().size(), 1);
        // Nothing in the preferences but settings: no secret of the project.
        QFile file(dir.path() + "/prefs.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("serviceSecret"));

        run.now += kHour - 18 * 60'000;
        QSignalSpy checked(&run.activity(), &LogSettingsActivity::checked);
        run.activity().checkReverts();
        QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 10000);
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("debug")); // not yet

        run.now += 18 * 60'000;
        run.activity().checkReverts();
        QTRY_VERIFY_WITH_TIMEOUT(!run.activity().currentPendingRevert(), 10000);
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("info"));
        QVERIFY2(latest(run).startsWith("Logging settings of shop_server (development) were put back at "),
                 qPrintable(latest(run)));
        QVERIFY2(latest(run).endsWith(", 1 h after they were raised"), qPrintable(latest(run)));
        QVERIFY(run.prefs.logSettingsReverts().isEmpty());
    }

    // The tool ends before the time is up; the next start, after it, puts the change back at once.
    // A second server goes back too, though it is not the current project. The other field, changed
    // by someone else meanwhile, is left and named.
    void revertsAtTheNextStart() {
        ServerProject server;
        ServerProject other;
        QVERIFY(server.running() && other.running());
        QTemporaryDir dir;
        const QString prefsFile = dir.path() + "/prefs.ini";
        qint64 at = 1'000'000'000'000;
        {
            Run first(prefsFile, {other.project()}, other.project(), at);
            QVERIFY(raiseGlobal(first, 4 * kHour));
        }
        {
            Run run(prefsFile, {server.project(), other.project()}, server.project(), at);
            QVERIFY(raiseGlobal(run, kHour));
            // Someone else sets the order override's level meanwhile, which the change did not touch.
            const auto theirs = serverSettings(*run.app);
            applyLogSetting(*theirs, "order.logLevel", "warning");
            QVERIFY(send(*run.app, theirs));
            QCOMPARE(run.prefs.logSettingsReverts().size(), 2);
        } // the tool ends

        Run next(prefsFile, {}, {}, at + 5 * kHour);
        QTRY_VERIFY_WITH_TIMEOUT(next.prefs.logSettingsReverts().isEmpty(), 15000);
        QCOMPARE(level(serverSettings(*next.app)), QStringLiteral("info"));
        QCOMPARE(level(serverSettings(*next.app), "order"), QStringLiteral("warning")); // theirs, left alone
        // The other project's server, reached without being the current project.
        Run look(prefsFile, {other.project()}, other.project(), at + 5 * kHour);
        QCOMPARE(level(serverSettings(*look.app)), QStringLiteral("info"));
    }

    // A field someone else changed after the save is not put back, and the message says which.
    void leavesAloneWhatOthersChanged() {
        ServerProject server;
        QVERIFY(server.running());
        QTemporaryDir dir;
        Run run(dir.path() + "/prefs.ini", {server.project()}, server.project(), 1'000'000'000'000);
        const auto edited = serverSettings(*run.app);
        applyLogSetting(*edited, "global.logLevel", "debug");
        applyLogSetting(*edited, "global.logAllQueries", "true");
        run.activity().saveForAWhile(run.app->projectConfigProvider.get(), edited, 15 * 60'000);
        QTRY_VERIFY_WITH_TIMEOUT(run.activity().currentPendingRevert(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(level(serverSettings(*run.app)), QStringLiteral("debug"), 10000);
        const auto theirs = serverSettings(*run.app);
        applyLogSetting(*theirs, "global.logLevel", "error");
        QVERIFY(send(*run.app, theirs));

        run.now += 15 * 60'000;
        run.activity().checkReverts();
        QTRY_VERIFY_WITH_TIMEOUT(!run.activity().currentPendingRevert(), 10000);
        const auto after = serverSettings(*run.app);
        QCOMPARE(level(after), QStringLiteral("error"));
        QCOMPARE(after->logSettings->logAllQueries, false);
        QVERIFY2(latest(run).endsWith(
                     "15 min after they were raised; left as someone else changed them meanwhile: "
                     "global.logLevel"),
                 qPrintable(latest(run)));
    }

    // The server is down when the time is up: said, kept, and done once the server is back.
    void serverDownThenBack() {
        ServerProject server;
        QVERIFY(server.running());
        QTemporaryDir dir;
        Run run(dir.path() + "/prefs.ini", {server.project()}, server.project(), 1'000'000'000'000);
        QVERIFY(raiseGlobal(run, kHour));
        server.stop();
        run.now += 2 * kHour;
        run.activity().checkReverts();
        QTRY_VERIFY_WITH_TIMEOUT(latest(run).startsWith("Could not put back"), 15000);
        QVERIFY2(
            latest(run).startsWith("Could not put back the logging settings of shop_server (development): "),
            qPrintable(latest(run)));
        QVERIFY(latest(run).endsWith("; trying again at the next check"));
        QVERIFY(!run.activity().latestOutcomeProvider.get().ok);
        QVERIFY(run.activity().currentPendingRevert()); // never dropped
        QCOMPARE(run.prefs.logSettingsReverts().size(), 1);

        // Back, with the debug level it had (a restarted sample server forgets its settings).
        server.start();
        QVERIFY(server.running());
        const auto debug = serverSettings(*run.app);
        applyLogSetting(*debug, "global.logLevel", "debug");
        QVERIFY(send(*run.app, debug));
        run.activity().checkReverts();
        QTRY_VERIFY_WITH_TIMEOUT(!run.activity().currentPendingRevert(), 15000);
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("info"));
        QVERIFY(latest(run).endsWith("2 h after they were raised"));
    }

    // A save whose answer does not come in time may still have taken effect (here it did): it is
    // said to have failed, yet its revert is kept and done at its time. One that never took effect
    // would be found back already then (see the revert plan's tests).
    void timedOutSaveIsStillPutBack() {
        ServerProject server({"--hold-first-settings-answer-ms", "5000"});
        QVERIFY(server.running());
        QTemporaryDir dir;
        Run run(dir.path() + "/prefs.ini", {server.project()}, server.project(), 1'000'000'000'000);
        run.app->setCallTimeouts({std::chrono::milliseconds(5000), std::chrono::milliseconds(500)});
        QVERIFY(!raiseGlobal(run, kHour));
        QVERIFY2(latest(run).startsWith("Saving failed: No answer within "), qPrintable(latest(run)));
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("debug")); // it took effect after all
        QVERIFY(run.activity().currentPendingRevert());
        QCOMPARE(run.prefs.logSettingsReverts().size(), 1);

        run.now += kHour;
        run.activity().checkReverts();
        QTRY_VERIFY_WITH_TIMEOUT(!run.activity().currentPendingRevert(), 10000);
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("info"));
        QVERIFY2(latest(run).endsWith(", 1 h after they were raised"), qPrintable(latest(run)));
    }

    // Revert now, extend and keep for good.
    void panelChoices() {
        ServerProject server;
        QVERIFY(server.running());
        QTemporaryDir dir;
        Run run(dir.path() + "/prefs.ini", {server.project()}, server.project(), 1'000'000'000'000);
        const QString path = server.project();
        QVERIFY(raiseGlobal(run, 15 * 60'000));
        run.activity().extend(path, "development", kHour);
        QCOMPARE(run.activity().currentPendingRevert()->revertAtMs,
                 std::optional<qint64>(run.now + 75 * 60'000));
        run.activity().keepForGood(path, "development");
        QVERIFY(!run.activity().currentPendingRevert());
        QCOMPARE(latest(run),
                 QStringLiteral("Logging settings of shop_server (development) kept as they are"));
        run.now += 2 * kHour;
        run.activity().checkReverts();
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("debug")); // kept

        // Until I revert: no time runs out; revert now puts back what was there before this change.
        const auto warning = serverSettings(*run.app);
        applyLogSetting(*warning, "global.logLevel", "warning");
        QVERIFY(send(*run.app, warning));
        QVERIFY(raiseGlobal(run, std::nullopt));
        QCOMPARE(run.activity().currentPendingRevert()->revertAtMs, std::nullopt);
        QCOMPARE(latest(run),
                 QStringLiteral("Log settings of shop_server (development) saved until you revert"));
        run.now += 100 * kHour;
        run.activity().checkReverts();
        QVERIFY(run.activity().currentPendingRevert());
        run.activity().revertNow(path, "development");
        QTRY_VERIFY_WITH_TIMEOUT(!run.activity().currentPendingRevert(), 10000);
        QCOMPARE(level(serverSettings(*run.app)), QStringLiteral("warning"));
    }

    // corvane-cli saves for a while and ends: the next start of the tool, once the time is up, puts
    // the change back.
    void cliChangeRevertsAtNextStart() {
        ServerProject server;
        QVERIFY(server.running());
        QTemporaryDir dir;
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        env.insert("HOME", dir.path());
        cli.setProcessEnvironment(env);
        cli.setWorkingDirectory(dir.path());
        cli.start(CORVANE_CLI, {"--project", server.project(), "settings", "--set", "global.logLevel=debug",
                                "--for", "1m"});
        QVERIFY(cli.waitForStarted(5000));
        QVERIFY(cli.waitForFinished(15000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Saved global.logLevel=debug on shop_server (development) for 1 min"));
        const QString prefsFile = dir.path() + "/config/Corvane/corvane-gui.conf";
        QVERIFY(QFile::exists(prefsFile));
        Run next(prefsFile, {server.project()}, server.project(),
                 QDateTime::currentMSecsSinceEpoch() + 2 * 60'000);
        QCOMPARE(next.prefs.logSettingsReverts().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(next.prefs.logSettingsReverts().isEmpty(), 15000);
        QCOMPARE(level(serverSettings(*next.app)), QStringLiteral("info"));
    }

    // A crash between the save and the revert: corvane-cli is killed once the server holds its
    // change but before it has heard back, so only what it wrote before sending is on record. The
    // desktop tool started afterwards, with its clock past the revert time and nobody signed in
    // (the sign-in page, no sessions page), puts the change back at once and forgets it.
    void killedBetweenSaveAndRevert() {
        ServerProject server({"--hold-first-settings-answer-ms", "60000"});
        QVERIFY(server.running());
        QTemporaryDir home;
        const QString prefsFile = home.path() + "/config/Corvane/corvane-gui.conf";
        // Only for reading the server: never started, never the store the programs use.
        QTemporaryDir lookDir;
        Run look(lookDir.path() + "/prefs.ini", {server.project()}, server.project(),
                 QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(level(serverSettings(*look.app)), QStringLiteral("info"));

        QProcess cli;
        startTool(
            cli, CORVANE_CLI,
            {"--project", server.project(), "settings", "--set", "global.logLevel=debug", "--for", "1h"},
            home.path());
        QVERIFY(cli.waitForStarted(5000));
        QTRY_COMPARE_WITH_TIMEOUT(level(serverSettings(*look.app)), QStringLiteral("debug"), 15000);
        QCOMPARE(cli.state(), QProcess::Running); // still waiting for the answer the server holds back
        cli.kill();
        QVERIFY(cli.waitForFinished(5000));
        QCOMPARE(cli.exitStatus(), QProcess::CrashExit);
        QCOMPARE(cli.readAllStandardOutput(), QByteArray()); // it never said it saved
        {
            Preferences store(prefsFile);
            const QList<Preferences::LogSettingsRevert> pending = store.logSettingsReverts();
            QCOMPARE(pending.size(), 1);
            QCOMPARE(pending.front().projectPath, server.project());
            QVERIFY(pending.front().revertAtMs > QDateTime::currentMSecsSinceEpoch()); // not due yet
        }

        QProcess gui;
        startTool(gui, CORVANE_GUI, {}, home.path(),
                  {"QT_QPA_PLATFORM=offscreen", "CORVANE_ACCOUNT_SERVICE_URL=" + server.host(),
                   "CORVANE_TEST_REVERT_CLOCK_SHIFT_MS=" + QString::number(2 * kHour)});
        QVERIFY(gui.waitForStarted(5000));
        QTRY_VERIFY2_WITH_TIMEOUT(Preferences(prefsFile).logSettingsReverts().isEmpty(),
                                  gui.readAllStandardError().constData(), 20000);
        QCOMPARE(level(serverSettings(*look.app)), QStringLiteral("info"));
        QCOMPARE(gui.state(), QProcess::Running);
        gui.kill();
        QVERIFY(gui.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TestLogSettingsReverts)
#include "tst_business_log_settings_reverts.moc"
