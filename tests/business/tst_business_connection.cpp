/*
 * Writes small server projects into temporary folders and checks the connection that is built from
 * them: its address, its service key, its failure texts and when it is replaced. Some cases
 * construct a ConfigHandler directly. The others go through AppFixture, which stores preferences,
 * starts an AppState from them and lets the test read projectConfigProvider after changing the run
 * mode or the project. Building a connection moves the working directory of the whole process into
 * the project, so the cases compare against absolute paths. Projects that fail are dropped from
 * the list only once the event loop runs, which the tests have to wait for.
 */
#include "../client/call_test_support.h"
#include "support/loopback_server.h"
#include "support/output_capture.h"
#include "support/project_folder.h"

#include "business/app_state.h"
#include "business/config_handler.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "client/call/service_key_manager.h"
#include "protocol/service/endpoints/client.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <iostream>
#include <sstream>

using namespace corvane;
using namespace test_support;

namespace {

// The project <root>/<dirName>, named like its folder, with these files under config/.
QString writeProject(const QString& root, const QString& dirName,
                     const QMap<QString, QByteArray>& configFiles) {
    // Starts with an empty run mode list, so the configuration files come from the caller's map.
    // with() hands back the extended folder, hence the assignment in the loop.
    ProjectFolder folder = ProjectFolder::named(dirName, {});
    for (auto it = configFiles.begin(); it != configFiles.end(); ++it) {
        folder = folder.with(it.key(), it.value());
    }
    return writeProjectFolder(root, dirName, folder);
}

// The working directory belongs to the process, not to a test case, so this shows what the last
// connection or setCurrent() left behind.
QString currentDirectory() {
    return QString::fromStdString(std::filesystem::current_path().string());
}

// Resolves symbolic links, since the temporary folder may be reached through one while the system
// reports the resolved directory. Throws if the path does not exist.
QString canonical(const QString& path) {
    return QString::fromStdString(std::filesystem::canonical(path.toStdString()).string());
}

// Preferences in a temporary file and an application state started from them.
struct AppFixture {
    // The order of these members matters: prefs needs the folder's path when it is constructed,
    // and destruction runs backwards, so the state goes first and the folder with prefs.ini last.
    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/prefs.ini"};
    std::unique_ptr<AppState> state;

    // Stores the preferences first, because loadStartupState reads them to build the state. An
    // empty current path leaves that preference unwritten. The returned reference is valid until
    // the next start() or the end of the fixture. The start directory matters for projects given
    // as relative paths.
    AppState& start(const QStringList& projects, const QString& current = {},
                    const QString& startDirectory = QDir::rootPath()) {
        prefs.setProjects(projects);
        if (!current.isEmpty()) {
            prefs.setCurrentProjectPath(current);
        }
        // Takes what start-up writes to the stream it is given, which keeps it out of the text
        // that the tests compare.
        std::ostringstream startupOutput;
        state = std::make_unique<AppState>(
            prefs, loadStartupState(prefs, {}, startupOutput, startDirectory.toStdString()), nullptr);
        return *state;
    }

    // Finds a project by the exact text of its path, so "./beta_server" and "beta_server" are
    // different keys. Returns the pointer held by the list itself, which lets tests compare it
    // with the selected project by identity. Needs start() to have run; null if nothing matches.
    ProjectPtr project(const QString& path) const {
        for (const ProjectPtr& p : state->projectListProvider.get()) {
            if (p->path == path.toStdString()) {
                return p;
            }
        }
        return nullptr;
    }
};

} // namespace

class TestBusinessConnection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildConnection_data() {
        QTest::addColumn<QString>("runMode");
        QTest::addColumn<QByteArray>("config");    // config/development.yaml
        QTest::addColumn<QByteArray>("passwords"); // config/passwords.yaml; null: no file
        QTest::addColumn<QString>("expected");     // the base address, or the failure's text

        const QByteArray secret = "shared:\n  serviceSecret: S\n";
        QTest::newRow("insights server on port 8081")
            << "development" << insightsConfig(8081, "localhost") << secret << "http://localhost:8081/";
        // The configured port stays in the address even where it is the scheme's default, as 443
        // is for https. This row also has no passwords file, and the connection is still built.
        QTest::newRow("public address, not the port")
            << "development" << insightsConfig(443, "insights.example.com", "https") << QByteArray()
            << "https://insights.example.com:443/";
        // Only development.yaml is written, so production has no file of its own and fails with
        // the same text as a file without an insightsServer section.
        QTest::newRow("run mode without a configuration file")
            << "production" << insightsConfig(8081, "localhost") << secret
            << "Project is missing insights server config";
        QTest::newRow("no insights server")
            << "development"
            << QByteArray("apiServer:\n  port: 8080\n  publicHost: localhost\n  publicPort: "
                          "8080\n  publicScheme: http\n")
            << secret << "Project is missing insights server config";
        QTest::newRow("incomplete insights server")
            << "development"
            << QByteArray("insightsServer:\n  port: 8081\n  publicHost: localhost\n  publicPort: 8081\n")
            << secret << "insightsServer is missing required configuration for publicScheme.";
        // Unquoted, 12 is a number in YAML and not a string. The message names the section and the
        // key but not the value.
        QTest::newRow("password that is no text") << "development" << insightsConfig(8081, "localhost")
                                                  << QByteArray("shared:\n  serviceSecret: 12\n")
                                                  << "Invalid password entries in shared: serviceSecret";
    }
    // Folds success and failure into one string, so a row needs a single expected column: the
    // client's host if the constructor returns, the exception's text if it throws. A row that
    // expects a failure therefore also fails when a connection is built, because the address does
    // not match.
    void buildConnection() {
        QFETCH(QString, runMode);
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, passwords);
        QFETCH(QString, expected);

        QTemporaryDir root;
        QMap<QString, QByteArray> files{{"development.yaml", config}};
        // A null QByteArray means no file at all, whereas an empty but non-null one would still
        // write an empty file. The same test later tells whether a secret is expected.
        if (!passwords.isNull()) {
            files.insert("passwords.yaml", passwords);
        }
        const QString path = writeProject(root.path(), "shop_server", files);

        QString outcome;
        try {
            ConfigHandler handler(path.toStdString(), runMode.toStdString(), {});
            outcome = QString::fromStdString(handler.client().host());
            QCOMPARE(handler.serviceKeyManager()->name(), std::string("GUI"));
            QCOMPARE(handler.serviceKeyManager()->hasServiceSecret(), !passwords.isNull());
        } catch (const std::exception& failure) {
            outcome = failure.what();
        }
        QCOMPARE(outcome, expected);
        // Success or not, the project's directory stays the working directory.
        QCOMPARE(currentDirectory(), canonical(path));
    }

    // The secret travels unencrypted only over plain http to another machine, and only when there
    // is one.
    void unencryptedSecretHost_data() {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("hasSecret");
        QTest::addColumn<QString>("expected"); // the host warned about, or empty

        QTest::newRow("http to a name")
            << QByteArray("http") << QByteArray("insights.example.com") << true << "insights.example.com";
        QTest::newRow("http to a LAN address")
            << QByteArray("http") << QByteArray("192.168.1.20") << true << "192.168.1.20";
        // Ends in "localhost" without a dot before it, so it is an ordinary name. It is the
        // counterpart of shop.localhost below, which counts as local; a plain suffix comparison
        // would confuse the two.
        QTest::newRow("http to a name ending in localhost")
            << QByteArray("http") << QByteArray("mylocalhost") << true << "mylocalhost";
        QTest::newRow("https to a name")
            << QByteArray("https") << QByteArray("insights.example.com") << true << "";
        QTest::newRow("http without a secret")
            << QByteArray("http") << QByteArray("insights.example.com") << false << "";
        QTest::newRow("localhost") << QByteArray("http") << QByteArray("localhost") << true << "";
        QTest::newRow("LOCALHOST") << QByteArray("http") << QByteArray("LOCALHOST") << true << "";
        QTest::newRow("a name under localhost")
            << QByteArray("http") << QByteArray("shop.localhost") << true << "";
        QTest::newRow("127.0.0.1") << QByteArray("http") << QByteArray("127.0.0.1") << true << "";
        QTest::newRow("127.3.4.5") << QByteArray("http") << QByteArray("127.3.4.5") << true << "";
        QTest::newRow("::1") << QByteArray("http") << QByteArray("\"::1\"") << true << "";
        // The inner quotes are part of the configuration text. Bare square brackets would be a
        // YAML list instead of a string.
        QTest::newRow("[::1]") << QByteArray("http") << QByteArray("\"[::1]\"") << true << "";
    }
    void unencryptedSecretHost() {
        QFETCH(QByteArray, scheme);
        QFETCH(QByteArray, host);
        QFETCH(bool, hasSecret);
        QFETCH(QString, expected);

        QTemporaryDir root;
        QMap<QString, QByteArray> files{{"development.yaml", insightsConfig(8081, host, scheme)}};
        if (hasSecret) {
            files.insert("passwords.yaml", "shared:\n  serviceSecret: S\n");
        }
        const QString path = writeProject(root.path(), "shop_server", files);
        const ConfigHandler handler(path.toStdString(), "development", {});
        // No value and the empty expected column both mean that there is nothing to warn about.
        QCOMPARE(QString::fromStdString(handler.unencryptedSecretHost().value_or("")), expected);
    }

    // The bracket after "port:" is never closed, so parsing fails before any setting can be looked
    // up.
    void yamlSyntaxError() {
        QTemporaryDir root;
        const QString path = writeProject(root.path(), "shop_server",
                                          {{"development.yaml", "insightsServer:\n  port: [8081\n"}});
        AppFixture app;
        // Created before start(), because the project is already selected there and the failure
        // may be printed during that call.
        OutputCapture out;
        AppState& state = app.start({path}, path);
        QVERIFY(!state.projectConfigProvider.get());
        const QStringList lines = out.text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], "Failed to load project: " + path);
        // Checks only the start of the text and that it mentions a line, leaving the parser free
        // in its exact wording.
        QVERIFY2(lines[1].startsWith("Error") && lines[1].contains("line"), qPrintable(lines[1]));
    }

    // The value of the cell carries the key of "GUI" and the project's secret on every call.
    void callsCarryTheServiceKey_data() {
        QTest::addColumn<QByteArray>("passwords");
        QTest::addColumn<QString>("authorization");
        // The secret stands under the run mode's own section here, while other cases use "shared";
        // both are accepted. In the second row the header is still sent without a passwords file,
        // with a value of its own.
        QTest::newRow("secret") << QByteArray("development:\n  serviceSecret: S\n") << "Basic R1VJOlM=";
        QTest::newRow("no secret") << QByteArray() << "Basic R1VJOm51bGw=";
    }
    void callsCarryTheServiceKey() {
        QFETCH(QByteArray, passwords);
        QFETCH(QString, authorization);

        // The server has to exist before the project is written, since its port goes into
        // development.yaml.
        LoopbackServer server;
        server.setAnswer(200, "");
        QTemporaryDir root;
        QMap<QString, QByteArray> files{{"development.yaml", insightsConfig(server.port(), "127.0.0.1")}};
        if (!passwords.isNull()) {
            files.insert("passwords.yaml", passwords);
        }
        const QString path = writeProject(root.path(), "shop_server", files);
        AppFixture app;
        AppState& state = app.start({path}, path);
        const std::shared_ptr<ConfigHandler> connection = state.projectConfigProvider.get();
        QVERIFY(connection);
        resultOf(connection->client().insights.clearAllLogs());
        QCOMPARE(QString::fromStdString(server.requests().at(0).authorization), authorization);
    }

    void runModeChangeBuildsNewConnection() {
        QTemporaryDir root;
        const QString path = writeProject(root.path(), "shop_server",
                                          {{"development.yaml", insightsConfig(8081, "localhost")},
                                           {"staging.yaml", insightsConfig(8082, "localhost")}});
        AppFixture app;
        AppState& state = app.start({path}, path);
        const auto development = state.projectConfigProvider.get();
        QVERIFY(development);
        // Attached after the first connection was read, so the count covers only the run mode
        // change: one set() must give exactly one notification.
        QSignalSpy changed(&state.projectConfigProvider, &CellBase::changed);

        state.runModeProvider.set("staging");
        QCOMPARE(changed.count(), 1);
        const auto staging = state.projectConfigProvider.get();
        // Both shared pointers are still held, so the old object cannot have been freed and its
        // address reused; different pointers really mean different connections.
        QVERIFY(staging && staging != development);
        QCOMPARE(staging->client().host(), std::string("http://localhost:8082/"));
        QCOMPARE(state.projectProvider.get(), app.project(path));
    }

    // Stored relative paths are read once against the start directory; after that, neither the
    // connection's own change of the working directory nor one behind the tool's back moves a project.
    void workingDirectoryIsNotReadBack() {
        QTemporaryDir root;
        QTemporaryDir elsewhere;
        writeProject(root.path(), "alpha_server",
                     {{"development.yaml", insightsConfig(8081, "localhost")},
                      {"staging.yaml", insightsConfig(8091, "localhost")}});
        writeProject(root.path(), "beta_server", {{"development.yaml", insightsConfig(8082, "localhost")}});
        AppFixture app;
        OutputCapture out;
        // The last argument is the folder against which both relative paths are resolved. The
        // default, the file system root, would not contain them.
        AppState& state = app.start({"alpha_server", "./beta_server"}, "alpha_server", root.path());
        const QString alpha = root.path() + "/alpha_server";
        const QString beta = root.path() + "/beta_server";
        QCOMPARE(state.projectListProvider.get().size(), 2u);
        // Kept as given; only their files are read in the folders they name.
        QVERIFY(app.project("./beta_server"));
        QCOMPARE(state.projectProvider.get(), app.project("alpha_server"));

        const auto hostAndRoot = [&state] {
            const auto connection = state.projectConfigProvider.get();
            return connection
                       ? QString::fromStdString(connection->client().host() + " " + connection->projectRoot())
                       : QString("none");
        };
        QCOMPARE(hostAndRoot(), "http://localhost:8081/ " + alpha);
        // The run mode changes after the connection moved the working directory into the project.
        state.runModeProvider.set("staging");
        QCOMPARE(hostAndRoot(), "http://localhost:8091/ " + alpha);
        // beta_server has only development.yaml, so staying on staging would make the switch below
        // fail for an unrelated reason.
        state.runModeProvider.set("development");

        // Neither project exists under this folder, so a path resolved against the working
        // directory would fail here. It is repeated before the next switch because connecting to
        // beta has moved the directory again.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        state.projectProvider.set(app.project("./beta_server"));
        QCOMPARE(hostAndRoot(), "http://localhost:8082/ " + beta);
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        state.projectProvider.set(app.project("alpha_server"));
        QCOMPARE(hostAndRoot(), "http://localhost:8081/ " + alpha);

        QTest::qWait(0); // a failed connection would remove its project after the next frame
        QCOMPARE(state.projectListProvider.get().size(), 2u);
        QVERIFY2(out.text().isEmpty(), qPrintable(out.text()));
    }

    // Having no project is not a failure: the cell is empty and nothing is printed, unlike a
    // project that cannot be loaded.
    void noProjectNoConnection() {
        AppFixture app;
        OutputCapture out;
        AppState& state = app.start({});
        QVERIFY(!state.projectConfigProvider.get());
        QVERIFY(out.text().isEmpty());
    }

    // Selecting a project whose configuration fails: two lines at once, the removal after the next frame.
    void failedProjectIsRemoved() {
        QTemporaryDir root;
        const QString good = writeProject(root.path(), "good_server",
                                          {{"development.yaml", insightsConfig(8081, "localhost")}});
        // Valid YAML, but without an insightsServer section, so the file is read and the
        // connection is then refused.
        const QString bad = writeProject(root.path(), "bad_server", {{"development.yaml", "apiServer:\n"}});
        AppFixture app;
        AppState& state = app.start({good, bad}, good);
        QVERIFY(state.projectConfigProvider.get());

        OutputCapture out;
        // Keeps the project alive through this pointer, even after the list has let go of it.
        const ProjectPtr badProject = app.project(bad);
        QVERIFY(badProject);
        state.projectProvider.set(badProject);
        QVERIFY(!state.projectConfigProvider.get());
        QCOMPARE(out.text(),
                 "Failed to load project: " + bad + "\nProject is missing insights server config\n");
        QCOMPARE(currentDirectory(), canonical(bad));
        QCOMPARE(state.projectListProvider.get().size(), 2u); // not while this frame is built

        // Runs the event loop until the postponed removal has happened. The check just above ran
        // without returning to the loop, which is why it still saw two projects.
        QTRY_COMPARE(state.projectListProvider.get().size(), 1u);
        QCOMPARE(state.projectListProvider.get().front()->path, good.toStdString());
        // The selection becomes empty; it does not move on to the remaining good project.
        QVERIFY(!state.projectProvider.get());
        QVERIFY(!state.projectConfigProvider.get());
        // Reads the file itself and not the prefs object, to show that the removal has reached the
        // disk.
        QFile stored(app.dir.path() + "/prefs.ini");
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray prefsText = stored.readAll();
        QVERIFY(prefsText.contains("good_server"));
        QVERIFY(!prefsText.contains("bad_server"));
        QCOMPARE(out.text().count('\n'), 2); // nothing more printed on the way
    }

    // A known secret appears in no printed line, message or failure text on the paths that report.
    void secretCanary() {
        const QByteArray secret = "canary-7Q4zX1-secret";
        QStringList seen;
        // A message handler is a plain function pointer, so the lambda cannot capture the local
        // list. This static pointer gives it access and must be set before the handler is
        // installed.
        static QStringList* messages = nullptr;
        messages = &seen;
        const auto previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages->append(text); });

        LoopbackServer server;
        QTemporaryDir root;
        const QByteArray passwords = "shared:\n  serviceSecret: " + secret + "\n";
        const QString reachable =
            writeProject(root.path(), "up_server",
                         {{"development.yaml", insightsConfig(server.port(), "127.0.0.1")},
                          {"passwords.yaml", passwords}});
        // The passwords file is valid and the insights section is incomplete, so this failure is
        // reported for a project that does have the secret.
        const QString broken = writeProject(
            root.path(), "broken_server",
            {{"development.yaml", "insightsServer:\n  port: 1\n"}, {"passwords.yaml", passwords}});
        {
            OutputCapture out;
            AppFixture app;
            AppState& state = app.start({reachable, broken}, reachable);
            const auto connection = state.projectConfigProvider.get();
            QVERIFY(connection);
            // One failing call per status, four in all, each adding the failure's descriptive text
            // to the collected output.
            for (int status : {400, 401, 500, 418}) {
                server.setAnswer(status, "denied");
                seen << describeFailure(failureOf(connection->client().insights.getRuntimeSettings())).second;
            }
            state.projectProvider.set(app.project(broken));
            // Waits for the removal of the broken project, so that anything printed on the way is
            // collected too.
            QTRY_COMPARE(state.projectListProvider.get().size(), 1u);
            seen << out.text();
        }
        // Comes after the block, so messages logged while the application state is torn down are
        // still collected, and while the list that the handler appends to still exists.
        qInstallMessageHandler(previous);

        // Together with the check for the broken project's line, this keeps the search below from
        // passing merely because nothing was sent or reported.
        QCOMPARE(server.requests().size(), 4u); // the calls were made with the secret
        const QString joined = seen.join('\n');
        QVERIFY(joined.contains("Failed to load project: " + broken));
        const QByteArray keyForm = QByteArray("GUI:") + secret;
        // Looks for the secret as plain text, as the encoded "GUI:" pair and encoded alone. The
        // last two need separate searches: Base64 works in groups of three bytes, and the four
        // bytes of "GUI:" shift the secret within its groups, so its encoding differs.
        for (const QByteArray& form : {secret, keyForm.toBase64(), secret.toBase64()}) {
            QVERIFY2(!joined.contains(QString::fromUtf8(form)), form.constData());
        }
    }
};

// Runs with a core application only: no display is needed, but there is an event loop for the
// waits above.
QTEST_GUILESS_MAIN(TestBusinessConnection)
#include "tst_business_connection.moc"
