// corvane-cli end to end: the real binary against the sample server for every command and flag, and
// against a stand-in server for the failure lines. Every output of every run is checked for the
// project's secrets.

#include "../business/insights_fixture.h"
#include "../sample_server/sample_server_process.h"
#include "support/project_folder.h"

#include "corvane_version.h"
#include "extensions/failure_groups.h"
#include "extensions/repeated_queries.h"
#include "extensions/session_log_info_extension.h"
#include "protocol/service/protocol.h"
#include "protocol/service/runtime_settings.h"
#include "protocol/service/session_log_result.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <set>

using namespace corvane;
using namespace test_support;

namespace {

// Canaries: none of them may ever show up in what the tool prints.
const QByteArray serviceSecret = "svc-canary-5f1d2e";
// Goes into the passwords files that initTestCase and config write, and no test passes it to the
// tool in any other way. If it shows up in an output, the tool has echoed part of the passwords
// file.
const QByteArray databasePassword = "db-canary-93ab10";
// Reaches the tool through the environment, not a file: cli sets it as a password variable for
// each process it starts.
const QByteArray userPassword = "user-canary-77c3e4";

using SessionPredicate = std::function<bool(const SessionLogInfo&)>;

// Outcome of one start of the tool. The defaults stand for a run that didn't finish: exit code -1
// and both texts empty. A crash also gives -1, but then the texts hold whatever was printed before
// it.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Lets searchFields_data keep predicates in a test data column and QFETCH take them out again. The
// macro specialises a Qt template, so it has to stay at global scope, outside the anonymous
// namespace and after the alias.
Q_DECLARE_METATYPE(SessionPredicate)

class TestCliCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // One server shared by the whole test class, so what one test changes on it (settings, cleared
    // sessions) is what later tests find. It is declared after dir_ and therefore destroyed first,
    // while the folder it wrote its project into still exists.
    std::unique_ptr<SampleServerProcess> server_;
    // The project folder the sample server writes, set in initTestCase. It is also the default
    // working directory of cli, which is how runs without --project find their project.
    QString project_;
    QStringList printed_; // everything any run printed, for the canary check

    // configHome: where the preferences (the store of temporary changes) live, when the run uses them.
    Run cli(const QStringList& arguments, const QString& workingDirectory = {}, const QByteArray& input = {},
            const QString& configHome = {}) {
        // Runs the tool once and waits for it to end. The process gets the caller's environment
        // plus the entries below, so a variable set outside the test reaches the tool too unless
        // it is overwritten here.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CORVANE_PASSWORD_mailToken", QString::fromLatin1(userPassword));
        // Fixes the time zone, so times the tool prints don't depend on the machine running the
        // test.
        environment.insert("TZ", "UTC");
        // Without a configHome the run keeps whatever preferences location the surrounding
        // environment gives it. Tests that store or revert temporary changes must pass a folder,
        // and the same one to each run that should see the same store.
        if (!configHome.isEmpty()) {
            environment.insert("XDG_CONFIG_HOME", configHome);
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingDirectory.isEmpty() ? project_ : workingDirectory);
        process.start(QStringLiteral(CORVANE_CLI), arguments);
        process.write(input);
        // Gives the tool an end of input once the buffered bytes are written. A command that reads
        // standard input to its end, as trace does with the stack trace, would otherwise wait
        // until the time-out below.
        process.closeWriteChannel();
        Run run;
        // False after 60 seconds, and also when the program could not be started. Both return the
        // default Run with exit code -1, and nothing of such a run enters printed_.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // QProcess's exit code means something only after a normal exit, so a crash is mapped to
        // -1, which can't be mistaken for the codes 0 to 3 the tests expect.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        // Feeds the secrets check in cleanupTestCase. A test that started the tool without going
        // through cli would escape that check.
        printed_ << run.out << run.err;
        return run;
    }

    // Runs "sessions --json" with extra flags and decodes the answer. The output must be exactly
    // one line: one newline, at the very end. Anything else, or a non-zero exit, logs a warning
    // and returns null, so callers have to test the pointer before reading the list.
    std::shared_ptr<SessionLogResult> sessionsJson(const QStringList& flags) {
        const Run run = cli(QStringList{"sessions", "--json"} + flags);
        if (run.exitCode != 0 || run.out.count('\n') != 1 || !run.out.endsWith('\n')) {
            qWarning("sessions --json: %d %s", run.exitCode, qPrintable(run.err));
            return nullptr;
        }
        // Decodes with the same protocol classes the service uses, so the tool's JSON has to stay
        // readable as a protocol object and not merely be valid JSON.
        return service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(
            run.out.trimmed().toStdString());
    }

    // A project pointing at a stand-in server that answers every insights call with this.
    QString standInProject(const QString& name, int port) {
        // Creates <name>_server under dir_ with a development configuration for the given port and
        // a passwords file holding the service secret. Nothing is started here: the caller
        // provides the listener, or passes a port with none behind it.
        return writeProjectFolder(
            dir_.path(), name + "_server",
            ProjectFolder::named(name, {"development"}, port)
                .with("passwords.yaml", "shared:\n  serviceSecret: " + serviceSecret + "\n"));
    }

private Q_SLOTS:
    void initTestCase() {
        // The order matters: the server writes its project while starting, and only then can the
        // passwords file be replaced below. Replacing it first would leave the server's own
        // version in place.
        server_ = std::make_unique<SampleServerProcess>(QStringList{
            "--service-secret", QString::fromLatin1(serviceSecret), "--write-project", dir_.path()});
        // A port of zero or less would make the remaining tests fail for unclear reasons. A
        // failure in initTestCase makes Qt Test skip the test functions instead.
        QVERIFY(server_->port() > 0);
        project_ = dir_.path() + "/shop_server";
        QVERIFY(QFile::exists(project_ + "/config/passwords.yaml"));
        // Our own passwords file: the service secret the server expects, and a database password.
        writeFile(project_ + "/config/passwords.yaml",
                  "shared:\n  serviceSecret: " + serviceSecret + "\n  database: " + databasePassword + "\n");
    }

    void config() {
        const Run run = cli({"config"});
        QCOMPARE(run.exitCode, 0);
        // Compares the whole output, so a further line in it would fail here. The port is filled
        // in because the sample server's is known only once it runs.
        QCOMPARE(run.out, QStringLiteral(
                              "project: shop_server\nrun mode: development\ninsights: http://127.0.0.1:%1/\n"
                              "service secret: set\n")
                              .arg(server_->port()));
        QCOMPARE(run.err, QString());

        // From elsewhere, with --project, and a project without a secret.
        const QString bare = standInProject("bare", server_->port());
        // Replaces the file standInProject wrote by one with a database password only. A passwords
        // file is therefore present, and "not set" has to come from the missing serviceSecret
        // entry.
        writeFile(bare + "/config/passwords.yaml", "shared:\n  database: " + databasePassword + "\n");
        // The working directory is the parent folder, which is no project itself, so the project
        // can only have come from --project.
        const Run other = cli({"--project", bare, "config"}, dir_.path());
        QCOMPARE(other.exitCode, 0);
        QVERIFY2(other.out.startsWith("project: bare\n") && other.out.endsWith("service secret: not set\n"),
                 qPrintable(other.out));

        // A folder named after the project stands for its server folder, as in the project manager;
        // a relative --project is taken against the directory the CLI started in.
        QVERIFY(QDir().mkpath(dir_.path() + "/bare"));
        // Moves the folder to bare/bare_server. The old path is gone, so the next run can succeed
        // only by going from "bare/" down to the server folder inside it. The trailing slash must
        // not disturb the name taken from the path.
        QVERIFY(QFile::rename(bare, dir_.path() + "/bare/bare_server"));
        const Run parent = cli({"--project", "bare/", "config"}, dir_.path());
        QCOMPARE(parent.exitCode, 0);
        QVERIFY2(parent.out.startsWith("project: bare\n"), qPrintable(parent.out));
    }

    void configFailures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        // Production is a run mode the tool accepts, but the project isn't configured for it, so
        // this is a failure with exit code 1. An unknown mode such as "dev" is a usage error with
        // exit code 2, tested in usageErrors.
        QTest::newRow("run mode without a configuration")
            << QStringList{"--project", project_, "--run-mode", "production", "config"}
            << "Project is missing insights server config";
        // In these rows %1 stands for the temporary folder and is filled in by configFailures. The
        // expected path shows the lookup: "missing" doesn't end in _server, so
        // missing/missing_server is tried below it.
        QTest::newRow("folder without its server folder")
            << QStringList{"--project", "missing", "config"}
            << "Failed to load project: Cannot read file, path = '%1/missing/missing_server/pubspec.yaml'";
        QTest::newRow("required file missing") << QStringList{"--project", "missing_server", "config"}
                                               << "Not a server project: %1/missing_server "
                                                  "(config/generator.yaml is missing)";
    }
    void configFailures() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        // Creates missing_server with a pubspec.yaml and nothing else. The third row gets past
        // reading the project's name and stops at the missing config/generator.yaml. The second
        // row isn't helped by it, since it looks one folder deeper.
        writeFile(dir_.path() + "/missing_server/pubspec.yaml", "name: missing\n");
        const Run run = cli(arguments, dir_.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // The first row has no %1, and QString::arg prints a warning when there is no place to
        // fill, so arg is called only where it has work to do.
        QCOMPARE(run.err, line.contains("%1") ? line.arg(dir_.path()) + "\n" : line + "\n");
    }

    void brokenConfiguration() {
        const QString broken = standInProject("broken", 1);
        writeFile(broken + "/config/development.yaml", "insightsServer:\n  port: [8081\n");
        const Run yaml = cli({"--project", broken, "config"});
        QCOMPARE(yaml.exitCode, 1);
        QVERIFY2(yaml.err.startsWith("Error in config/development.yaml at line 3") &&
                     yaml.err.count('\n') == 1,
                 qPrintable(yaml.err));

        // The broken development.yaml is still in place, yet the error expected below is about
        // pubspec.yaml. The check thus also settles that the project's name is read before its
        // configuration.
        writeFile(broken + "/pubspec.yaml", "name: [1, 2]\n");
        const Run pubspec = cli({"--project", broken, "config"});
        QCOMPARE(pubspec.exitCode, 1);
        QCOMPARE(pubspec.err,
                 QStringLiteral("Failed to load project: type 'List' is not a subtype of type 'String'\n"));
    }

    void sessionTable() {
        const Run run = cli({"sessions"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // At most 100 sessions are listed, and the header line makes 101. At least two lines are
        // required, otherwise the loop over the rows below would check nothing.
        QVERIFY(lines.size() > 1 && lines.size() <= 101);
        QVERIFY(lines[0].startsWith("State  Session ID  Endpoint"));
        // A row is a state word, the numeric id, free text, a date with time, and one last word
        // without spaces. The pattern is anchored at both ends, so a line break inside a cell
        // would split the row and fail the match.
        const QRegularExpression row(R"(^(error|slow|open|ok) +\d+ .* \d{4}-\d\d-\d\d \d\d:\d\d:\d\d +\S+$)");
        for (const QString& line : lines.mid(1)) {
            QVERIFY2(row.match(line).hasMatch(), qPrintable(line));
        }
        // Looks for at least one row with a number of two decimals after the endpoint and method.
        // Open is left out of the states here, while the row pattern above accepts it.
        QVERIFY(run.out.contains(QRegularExpression(R"(\n(ok|slow|error) +\d+ +\w+ +\w+ +\d+\.\d\d )")));
    }

    void sessionJsonIsSorted() {
        const auto result = sessionsJson({});
        QVERIFY(result);
        // Exactly 100, the most the table shows too. The sample server must therefore hold at
        // least that many sessions.
        QCOMPARE(result->sessionLog.size(), std::size_t(100));
        // Becomes true once some session has two or more logs. It doesn't look at the order in
        // which they were sent. It only makes sure that the comparisons of neighbours in the loop
        // had something to compare.
        bool shuffledOnTheWire = false;
        for (const auto& session : result->sessionLog) {
            // Starting at 1 and looking back leaves out lists with no entry or one entry. Counting
            // up to size() - 1 instead would wrap around for an empty list, because the size is
            // unsigned. Equal order values are accepted.
            for (std::size_t i = 1; i < session->logs.size(); ++i) {
                QVERIFY(session->logs[i - 1]->order <= session->logs[i]->order);
            }
            for (std::size_t i = 1; i < session->queries.size(); ++i) {
                QVERIFY(session->queries[i - 1]->order <= session->queries[i]->order);
            }
            shuffledOnTheWire = shuffledOnTheWire || session->logs.size() > 1;
        }
        QVERIFY(shuffledOnTheWire);
    }

    void sessionFilters_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("what");
        // The second column tells sessionFilters what to check: one of the words error, slow and
        // open, or an endpoint with an optional method after a dot.
        QTest::newRow("failed") << QStringList{"--error"} << "error";
        QTest::newRow("slow") << QStringList{"--slow"} << "slow";
        QTest::newRow("open") << QStringList{"--open"} << "open";
        // With --open given, the other two flags have no effect. If they were combined with it,
        // the sample data would need a session that is open, slow and failed at once for the
        // result not to be empty.
        QTest::newRow("open cancels slow and failed") << QStringList{"--open", "--slow", "--error"} << "open";
        QTest::newRow("endpoint and method")
            << QStringList{"--endpoint", "order", "--method", "create"} << "order.create";
        QTest::newRow("endpoint, any method") << QStringList{"--endpoint", "product"} << "product";
    }
    void sessionFilters() {
        QFETCH(QStringList, flags);
        QFETCH(QString, what);
        const auto result = sessionsJson(flags);
        QVERIFY(result);
        // An empty list would pass the loop below without testing anything, so each filter has to
        // match something in the sample data.
        QVERIFY(!result->sessionLog.empty());
        for (const auto& session : result->sessionLog) {
            const SessionLogEntry& entry = *session->sessionLogEntry;
            if (what == "error") {
                QVERIFY(entry.error.has_value());
            } else if (what == "slow") {
                QVERIFY(entry.slow.value_or(false));
            } else if (what == "open") {
                QVERIFY(entry.isOpen.value_or(false));
            } else {
                // "order.create" splits into order and create, and both are compared. "product"
                // gives one part, so the method is left open.
                const QStringList parts = what.split('.');
                QCOMPARE(QString::fromStdString(entry.endpoint.value_or("")), parts[0]);
                if (parts.size() > 1) {
                    QCOMPARE(QString::fromStdString(entry.method.value_or("")), parts[1]);
                }
            }
        }
    }

    // --repeated keeps exactly the fetched sessions with a repeated query, after the server's filter.
    void repeatedSessions() {
        // The full list is the reference: the expected ids are picked from it here, in the
        // server's order, and compared with what the tool keeps by itself. This works because the
        // sample server gives the same sessions to both runs.
        const auto all = sessionsJson({});
        QVERIFY(all);
        std::vector<std::int64_t> expected;
        for (const auto& session : all->sessionLog) {
            if (hasRepeatedQuery(*session)) {
                expected.push_back(*session->sessionLogEntry->id);
            }
        }
        // Some sessions must qualify and some must not. With none or all of them flagged, a
        // --repeated that did nothing useful could still pass.
        QVERIFY(!expected.empty() && expected.size() < all->sessionLog.size());
        // Keeps the order of the list, so comparing the ids also checks that filtering doesn't
        // reorder the sessions.
        const auto ids = [](const std::shared_ptr<SessionLogResult>& result) {
            std::vector<std::int64_t> out;
            for (const auto& session : result->sessionLog) {
                out.push_back(*session->sessionLogEntry->id);
            }
            return out;
        };
        const auto repeated = sessionsJson({"--repeated"});
        QVERIFY(repeated);
        QCOMPARE(ids(repeated), expected);
        // Whole sessions, as received: the queries are all there.
        QCOMPARE(repeated->sessionLog.front()->toString(),
                 std::find_if(all->sessionLog.begin(), all->sessionLog.end(),
                              [&](const auto& s) { return *s->sessionLogEntry->id == expected.front(); })
                     ->get()
                     ->toString());

        // Combined with a server-side filter: the flagged ones among that filter's latest 100.
        const auto orders = sessionsJson({"--endpoint", "order"});
        // Shows which filter comes first. The server picks the latest 100 order sessions, then the
        // tool drops those without a repeated query. Filtering the latest 100 of all endpoints
        // instead would give fewer.
        const auto ofOrders = sessionsJson({"--endpoint", "order", "--repeated"});
        QVERIFY(orders && ofOrders);
        std::vector<std::int64_t> flaggedOrders;
        for (const auto& session : orders->sessionLog) {
            if (hasRepeatedQuery(*session)) {
                flaggedOrders.push_back(*session->sessionLogEntry->id);
            }
        }
        // The order-only list reaches further back than the unfiltered one, so it has to hold more
        // flagged sessions. Without this difference the comparison below could not tell the two
        // filter orders apart.
        QVERIFY(flaggedOrders.size() > expected.size());
        QCOMPARE(ids(ofOrders), flaggedOrders);
        const auto ofProducts = sessionsJson({"--repeated", "--endpoint", "product"});
        QVERIFY(ofProducts);
        // No product session in the sample data repeats a query. Finding nothing is still a
        // success: sessionsJson would have returned null for a non-zero exit or a missing JSON
        // line.
        QVERIFY(ofProducts->sessionLog.empty());

        const Run table = cli({"sessions", "--repeated"});
        QCOMPARE(table.exitCode, 0);
        const QStringList lines = table.out.split('\n', Qt::SkipEmptyParts);
        // One line for the header and one for each session, so the table has to apply the same
        // filter as the JSON output.
        QCOMPARE(lines.size(), int(expected.size()) + 1);
        QVERIFY(lines[1].contains(QRegularExpression(QStringLiteral(" %1 +order ").arg(expected.front()))));
    }

    // --search keeps the fetched sessions whose texts hold every term and no excluded one. Checked
    // against a plain reading of the terms over the session's fields, not the tool's own index.
    void searchSessions_data() {
        QTest::addColumn<QStringList>("flags"); // the server's filter
        // The required and excluded columns say in plain terms what the search column says in the
        // tool's syntax, and have to be changed together with it. For example, "Cache miss for" in
        // quotes followed by -product means required "cache miss for" and excluded "product".
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QString>("search");
        QTest::newRow("word, any case")
            << QStringList{} << QStringList{"payment"} << QStringList{} << "PAYMENT";
        QTest::newRow("phrase and exclusion") << QStringList{} << QStringList{"cache miss for"}
                                              << QStringList{"product"} << "\"Cache miss for\" -product";
        QTest::newRow("with the server's filter")
            << QStringList{"--error"} << QStringList{"invalid"} << QStringList{"cart"} << "invalid -cart";
        // A search made only of an exclusion: it starts from everything the server sent and takes
        // away the matches.
        QTest::newRow("excluded phrase only") << QStringList{"--endpoint", "order"} << QStringList{}
                                              << QStringList{"cache miss"} << "-\"cache miss\"";
        QTest::newRow("nothing matches") << QStringList{} << QStringList{"no-such-text-anywhere"}
                                         << QStringList{} << "no-such-text-anywhere";
    }
    void searchSessions() {
        QFETCH(QStringList, flags);
        QFETCH(QStringList, required);
        QFETCH(QStringList, excluded);
        QFETCH(QString, search);
        const auto all = sessionsJson(flags);
        QVERIFY(all);
        // Collects the texts a search may look at as separate entries, not as one long string. A
        // phrase therefore can't match by running from the end of one field into the start of the
        // next.
        const auto texts = [](const SessionLogInfo& session) {
            QStringList out;
            const SessionLogEntry& entry = *session.sessionLogEntry;
            for (const auto& part : {entry.endpoint, entry.method, entry.error, entry.stackTrace}) {
                // A missing optional becomes an empty string, which holds none of the terms used
                // here and so neither satisfies nor excludes anything.
                out << QString::fromStdString(part.value_or(""));
            }
            for (const auto& log : session.logs) {
                out << QString::fromStdString(log->message)
                    << QString::fromStdString(log->error.value_or(""));
            }
            for (const auto& query : session.queries) {
                out << QString::fromStdString(query->query)
                    << QString::fromStdString(query->error.value_or(""));
            }
            for (const auto& message : session.messages) {
                // Endpoint and message name are joined by a dot into one text, so a term spanning
                // both, such as endpoint.name, counts as found.
                out << QString::fromStdString(message->endpoint + "." + message->messageName)
                    << QString::fromStdString(message->error.value_or(""));
            }
            return out;
        };
        // A term counts as found when it is part of at least one field, ignoring case. Different
        // required terms may be found in different fields of the same session.
        const auto has = [](const QStringList& fields, const QString& term) {
            return std::any_of(fields.begin(), fields.end(), [&](const QString& field) {
                return field.contains(term, Qt::CaseInsensitive);
            });
        };
        std::vector<std::int64_t> expected;
        for (const auto& session : all->sessionLog) {
            const QStringList fields = texts(*session);
            // With no required terms all_of is true for the empty list, so the row with only an
            // excluded phrase is decided by none_of alone.
            const bool pass =
                std::all_of(required.begin(), required.end(), [&](auto& t) { return has(fields, t); }) &&
                std::none_of(excluded.begin(), excluded.end(), [&](auto& t) { return has(fields, t); });
            if (pass) {
                expected.push_back(*session->sessionLogEntry->id);
            }
        }
        // The expected set must be a real part of the list, otherwise a search that ignored its
        // terms could pass. Only the row meant to find nothing is exempt.
        if (search != "no-such-text-anywhere") {
            QVERIFY2(!expected.empty() && expected.size() < all->sessionLog.size(), qPrintable(search));
        }
        const auto found = sessionsJson(flags + QStringList{"--search", search});
        QVERIFY(found);
        std::vector<std::int64_t> ids;
        for (const auto& session : found->sessionLog) {
            ids.push_back(*session->sessionLogEntry->id);
        }
        QCOMPARE(ids, expected);

        // The table lists the same sessions.
        const Run table = cli(QStringList{"sessions"} + flags + QStringList{"--search", search});
        QCOMPARE(table.exitCode, 0);
        // The header is printed even when nothing matches, so the row without matches expects
        // exactly one line.
        QCOMPARE(table.out.split('\n', Qt::SkipEmptyParts).size(), int(expected.size()) + 1);
    }

    // Field terms test the session's record: checked against a plain predicate over the fetched list.
    void searchFields_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<SessionPredicate>("passes");
        // Two field terms side by side must both hold. The endpoint is compared by substring, as
        // the find in the predicate shows, not by equality.
        QTest::newRow("failed orders")
            << "is:failed endpoint:order" << SessionPredicate([](const SessionLogInfo& s) {
                   return hasError(s) &&
                          s.sessionLogEntry->endpoint.value_or("").find("order") != std::string::npos;
               });
        // A leading minus negates a field term just as it excludes a plain word. A session without
        // a slow value counts as not slow.
        QTest::newRow("slow, not failed")
            << "is:slow -is:failed" << SessionPredicate([](const SessionLogInfo& s) {
                   return s.sessionLogEntry->slow.value_or(false) && !hasError(s);
               });
        // A session without a duration is read as 0 and so isn't a long one. The comparison is
        // strict: exactly 0.5 doesn't pass.
        QTest::newRow("long ones") << "duration>0.5" << SessionPredicate([](const SessionLogInfo& s) {
            return s.sessionLogEntry->duration.value_or(0) > 0.5;
        });
        // Uses the count in the session's own record, not the length of its query list. A count of
        // 3 fails and 4 passes.
        QTest::newRow("many queries") << "queries>3" << SessionPredicate([](const SessionLogInfo& s) {
            return s.sessionLogEntry->numQueries.value_or(0) > 3;
        });
        QTest::newRow("repeated") << "has:repeated" << SessionPredicate([](const SessionLogInfo& s) {
            return hasRepeatedQuery(s);
        });
    }
    void searchFields() {
        QFETCH(QString, search);
        QFETCH(SessionPredicate, passes);
        const auto all = sessionsJson({});
        QVERIFY(all);
        std::vector<std::int64_t> expected;
        for (const auto& session : all->sessionLog) {
            if (passes(*session)) {
                expected.push_back(*session->sessionLogEntry->id);
            }
        }
        // Each predicate has to split the sample sessions into a matching and a non-matching part,
        // so neither an ignored term nor an empty answer can pass.
        QVERIFY2(!expected.empty() && expected.size() < all->sessionLog.size(), qPrintable(search));
        const auto found = sessionsJson({"--search", search});
        QVERIFY(found);
        std::vector<std::int64_t> ids;
        for (const auto& session : found->sessionLog) {
            ids.push_back(*session->sessionLogEntry->id);
        }
        QCOMPARE(ids, expected);
    }

    // --before pages back: the next sessions after the one named, in the server's order, with the
    // filter kept.
    void sessionsBefore_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("no filter") << QStringList{};
        QTest::newRow("failed only") << QStringList{"--error"};
    }
    void sessionsBefore() {
        QFETCH(QStringList, flags);
        const auto first = sessionsJson(flags);
        // More than ten sessions guarantee that index 5 exists and that several follow it, which
        // gives the comparison below something to work on.
        QVERIFY(first && first->sessionLog.size() > 10);
        const std::int64_t pivot = *first->sessionLog[5]->sessionLogEntry->id;
        const auto older = sessionsJson(flags + QStringList{"--before", QString::number(pivot)});
        QVERIFY(older && !older->sessionLog.empty());
        QVERIFY(older->sessionLog.size() <= 100);
        // The page after the session at index 5 begins with the one at index 6, so older[0] is
        // compared with first[6], older[1] with first[7], and so on until either list ends. With
        // 100 sessions in both, that makes 94 comparisons.
        for (std::size_t i = 6; i < first->sessionLog.size() && i - 6 < older->sessionLog.size(); ++i) {
            QCOMPARE(*older->sessionLog[i - 6]->sessionLogEntry->id,
                     *first->sessionLog[i]->sessionLogEntry->id);
        }
        for (const auto& session : older->sessionLog) {
            // The named session itself must not come back, hence the strict comparison. It also
            // covers the sessions beyond the end of the first page, which the loop above can't
            // compare.
            QVERIFY(*session->sessionLogEntry->id < pivot);
            if (flags.contains("--error")) {
                QVERIFY(session->sessionLogEntry->error);
            }
        }
    }

    // failures: the groups of the latest sessions' failures, as the Failures view shows them. Checked
    // against the fetched list: every failed session (by its own error, a message's or a query's) in
    // exactly one group, each group's members sharing its masked first line.
    void failures() {
        const auto all = sessionsJson({});
        QVERIFY(all);
        std::set<std::int64_t> failedIds;
        for (const auto& session : all->sessionLog) {
            if (failureOf(*session)) {
                failedIds.insert(*session->sessionLogEntry->id);
            }
        }
        // The grouping checks need several failures to say anything, so the sample data must
        // supply at least four failed sessions.
        QVERIFY(failedIds.size() > 3);

        const Run json = cli({"failures", "--json"});
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(json.out.count('\n'), 1);
        // A text that doesn't parse, or lacks the key, yields an empty array here without an
        // error. The size check on the next line turns that into a failure.
        const QJsonArray groups = QJsonDocument::fromJson(json.out.toUtf8()).object()["failures"].toArray();
        QVERIFY(groups.size() > 1);
        std::set<std::int64_t> grouped;
        int previous = INT_MAX;
        bool viaMessage = false;
        for (const QJsonValue& value : groups) {
            const QJsonObject group = value.toObject();
            const QJsonArray ids = group["sessionIds"].toArray();
            QCOMPARE(group["count"].toInt(), ids.size());
            // The largest group comes first, and equal counts may follow each other. Because
            // previous starts at INT_MAX, the first group passes whatever its size.
            QVERIFY(group["count"].toInt() <= previous);
            previous = group["count"].toInt();
            QVERIFY(!group["error"].toString().isEmpty());
            // Both times are compared as text, which gives the right order because ISO-style times
            // with the same layout sort alphabetically by time. A group of one session may have
            // equal values.
            QVERIFY(group["lastSeen"].toString() >= group["firstSeen"].toString());
            // Digits must have been masked in the message, since "order 17" and "order 18" could
            // otherwise not share a group.
            QVERIFY(!group["message"].toString().contains(QRegularExpression("\\d")));
            viaMessage = viaMessage || group["source"].toString() == "stream message";
            for (const QJsonValue& id : ids) {
                // The set's insert reports false for an id it already holds, so a session that
                // appears in two groups, or twice in one, fails at once.
                QVERIFY(grouped.insert(id.toInteger()).second);
            }
        }
        QVERIFY(viaMessage);
        // Equality works both ways: no failed session is missing from the groups, and no session
        // without a failure has slipped in.
        QCOMPARE(grouped, failedIds);

        const Run text = cli({"failures"});
        QCOMPARE(text.exitCode, 0);
        const QJsonObject top = groups.first().toObject();
        // The text output leaves out the kind and its colon when the kind is empty. The expected
        // first line is then "4 x message", and otherwise "4 x kind: message".
        const QString headline = top["kind"].toString().isEmpty()
                                     ? top["message"].toString()
                                     : top["kind"].toString() + ": " + top["message"].toString();
        QVERIFY2(text.out.startsWith(QString::number(top["count"].toInt()) + " x " + headline + "\n"),
                 qPrintable(text.out.left(200)));
        // With the multiline option ^ matches at each line start, so this counts the headlines and
        // passes over detail lines. There must be one headline for each group in the JSON.
        QCOMPARE(text.out.count(QRegularExpression("^\\d+ x ", QRegularExpression::MultilineOption)),
                 groups.size());
    }

    // A bare number is the session's id, whatever else holds that number.
    void searchById() {
        const auto all = sessionsJson({});
        QVERIFY(all && all->sessionLog.size() > 2);
        // Takes the second session, so a result that simply kept the first of the list would fail.
        // The single match expected below also shows that the number isn't searched for inside
        // texts or longer ids.
        const std::int64_t id = *all->sessionLog[1]->sessionLogEntry->id;
        const auto found = sessionsJson({"--search", QString::number(id)});
        QVERIFY(found);
        QCOMPARE(found->sessionLog.size(), std::size_t(1));
        QCOMPARE(*found->sessionLog.front()->sessionLogEntry->id, id);
    }

    void settings() {
        const Run json = cli({"settings", "--json"});
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(json.out.count('\n'), 1);
        const auto settings = service::Protocol::instance().decode<std::shared_ptr<RuntimeSettings>>(
            json.out.trimmed().toStdString());
        QVERIFY(settings && settings->logSettings);

        const Run text = cli({"settings"});
        QCOMPARE(text.exitCode, 0);
        QVERIFY(text.out.startsWith("Global\n  logLevel: "));
        QVERIFY(text.out.contains("\nlogServiceCalls: "));
        // Without an override the loop below would check nothing, so the sample server's settings
        // must include at least one.
        QVERIFY(!settings->logSettingsOverrides.empty());
        // An override for a whole endpoint is headed by its name alone, one for a single method by
        // endpoint.method. Both are followed by an indented logLevel line, like the global block.
        for (const auto& override : settings->logSettingsOverrides) {
            const QString name =
                QString::fromStdString(override->endpoint.value_or("")) +
                (override->method ? "." + QString::fromStdString(*override->method) : QString());
            QVERIFY2(text.out.contains("\n" + name + "\n  logLevel: "), qPrintable(name));
        }
    }

    // --set saves for good; --set --for keeps the change in the GUI's store, and --revert puts back
    // only what it changed; a bad path or value saves nothing.
    void settingsChanges() {
        // A preferences folder for this test alone, removed when the function returns. The runs
        // that keep, look for or put back a temporary change pass its path, so the store starts
        // empty and each run finds what the one before left.
        QTemporaryDir config;
        // Reads the settings back with a new run of the tool, so the checks see what the server
        // really holds and not what the saving run claimed.
        const auto server = [&] {
            const Run json = cli({"settings", "--json"});
            return service::Protocol::instance().decode<std::shared_ptr<RuntimeSettings>>(
                json.out.trimmed().toStdString());
        };
        const auto globalLevel = [&] { return server()->logSettings->logLevel; };
        // Looks up the override for product.search. An empty optional means there is no such
        // override, which is not the same as an override whose logAllSessions is false.
        const auto searchAllSessions = [&] {
            const std::shared_ptr<RuntimeSettings> settings = server();
            for (const auto& o : settings->logSettingsOverrides) {
                if (o->endpoint == std::optional<std::string>("product") &&
                    o->method == std::optional<std::string>("search")) {
                    return std::optional<bool>(o->logSettings->logAllSessions);
                }
            }
            return std::optional<bool>();
        };
        // Both values are about to be changed, so they must start out different from the new ones.
        // Otherwise a --set that did nothing would look successful.
        const LogLevel levelBefore = globalLevel();
        QVERIFY(levelBefore != LogLevel::debug);
        const std::optional<bool> allSessionsBefore = searchAllSessions();
        QVERIFY(allSessionsBefore && !*allSessionsBefore);

        // Nothing has been stored yet, so there is nothing to revert. This is reported as a
        // failure with exit code 1, not as a silent success.
        const Run nothing = cli({"settings", "--revert"}, {}, {}, config.path());
        QCOMPARE(nothing.exitCode, 1);
        QCOMPARE(nothing.err, "No temporary log settings change of shop_server (development) to put back\n");

        // A lasting change is made before the temporary one on purpose: the revert further down
        // must leave it alone.
        const Run saved =
            cli({"settings", "--set", "product.search.logAllSessions=true"}, {}, {}, config.path());
        QCOMPARE(saved.exitCode, 0);
        QCOMPARE(saved.out, "Saved product.search.logAllSessions=true on shop_server (development)\n");
        QCOMPARE(searchAllSessions(), std::optional<bool>(true));

        const Run temporary =
            cli({"settings", "--set", "global.logLevel=debug", "--for", "15m"}, {}, {}, config.path());
        QCOMPARE(temporary.exitCode, 0);
        QCOMPARE(temporary.out, "Saved global.logLevel=debug on shop_server (development) for 15 min\n");
        QCOMPARE(globalLevel(), LogLevel::debug);
        // The change is kept in the file the GUI uses, below the folder passed as XDG_CONFIG_HOME.
        // The file must hold the entry needed to put the level back, but not the service secret.
        QFile store(config.filePath("Corvane/corvane-gui.conf"));
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray stored = store.readAll();
        QVERIFY(stored.contains("log_settings_reverts"));
        QVERIFY(!stored.contains(serviceSecret));

        const Run back = cli({"settings", "--revert"}, {}, {}, config.path());
        QCOMPARE(back.exitCode, 0);
        QVERIFY2(back.out.startsWith("Logging settings of shop_server (development) were put back at ") &&
                     back.out.endsWith(", less than a minute after they were raised\n"),
                 qPrintable(back.out));
        // The level returns to the value remembered when the temporary change was made, not to a
        // fixed default.
        QCOMPARE(globalLevel(), levelBefore);
        QCOMPARE(searchAllSessions(), std::optional<bool>(true)); // saved for good, not by the change
        // A successful revert removes its entry, so a second one finds nothing and fails like the
        // first call in this test.
        QCOMPARE(cli({"settings", "--revert"}, {}, {}, config.path()).exitCode, 1); // done, and forgotten

        const Run badField = cli({"settings", "--set", "global.colour=red"}, {}, {}, config.path());
        QCOMPARE(badField.exitCode, 1);
        QCOMPARE(badField.err, "Unknown log setting \"colour\"\n");
        // A rejected value combined with --for must change neither side. The next checks look at
        // the server's setting and then at the store, where a left-over entry would make --revert
        // succeed.
        const Run badValue = cli({"settings", "--set", "product.search.logAllSessions=maybe", "--for", "1h"},
                                 {}, {}, config.path());
        QCOMPARE(badValue.exitCode, 1);
        QCOMPARE(badValue.out, QString());
        QCOMPARE(searchAllSessions(), std::optional<bool>(true));
        QCOMPARE(cli({"settings", "--revert"}, {}, {}, config.path()).exitCode, 1); // nothing kept

        // Puts back the value the server started with, as the lasting change would otherwise stay
        // on the shared server for the tests that follow.
        QCOMPARE(cli({"settings", "--set", "product.search.logAllSessions=false"}).exitCode, 0);
    }

    void endpoints() {
        const Run run = cli({"endpoints"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 5);
        QVERIFY(lines.contains("order: create, get, list, cancel"));
        // An endpoint without methods is printed as its name and a colon with no space after it.
        // Otherwise the methods follow, separated by a comma and one space.
        for (const QString& line : lines) {
            QVERIFY2(QRegularExpression(R"(^\w+:( \w+(, \w+)*)?$)").match(line).hasMatch(), qPrintable(line));
        }
    }

    void health_data() {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("granularity");
        // The granularity is expected both at the top of the JSON and in each corvane_cpu point,
        // so a range has to change the data itself and not only the label.
        QTest::newRow("hour") << "hour" << 1;
        QTest::newRow("5days") << "5days" << 60;
        QTest::newRow("year") << "year" << 1440;
    }
    void health() {
        QFETCH(QString, range);
        QFETCH(int, granularity);
        const Run json = cli({"health", "--range", range, "--json"});
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(json.out.count('\n'), 1);
        const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(root.value("granularity").toInt(), granularity);
        QVERIFY(root.value("start").toString().endsWith("Z") && root.value("end").toString().endsWith("Z"));
        const QJsonArray servers = root.value("servers").toArray();
        QCOMPARE(servers.size(), 3);
        // Active servers first, then by id.
        QStringList order;
        for (const QJsonValue& server : servers) {
            const QJsonObject s = server.toObject();
            // Builds a sort key from the state and the id. The plus sign comes before the minus
            // sign in character order, so "+b" sorts before "-a", and an ordinary text sort gives
            // active servers first and ids in order within each part.
            order << (s.value("active").toBool() ? "+" : "-") + s.value("serverId").toString();
            QVERIFY(!s.value("connectionInfo").toArray().isEmpty());
            QVERIFY(s.value("metrics").toObject().contains("corvane_cpu"));
            for (const QJsonValue& metric : s.value("metrics").toObject().value("corvane_cpu").toArray()) {
                QCOMPARE(metric.toObject().value("granularity").toInt(), granularity);
            }
        }
        QStringList sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(order, sorted);
        // Filter keeps the keys that contain a minus anywhere, so this counts the terminated
        // servers only as long as no server id has a minus in it. The sample data has one such
        // server.
        QCOMPARE(order.filter("-").size(), 1);

        const Run text = cli({"health", "--range", range});
        QCOMPARE(text.exitCode, 0);
        const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
        // mid(1) drops the state sign and leaves the id. The text output must begin with the same
        // server as the JSON list.
        QCOMPARE(lines[0], order[0].mid(1) + ": active");
        QVERIFY(
            QRegularExpression(R"(^  (Passed|Failed) \d+ / \d+ health checks$)").match(lines[1]).hasMatch());
        QVERIFY(text.out.contains(QRegularExpression(R"(\n  (passed|failed)  CPU usage: \d+\.\d{3}\n)")));
        QVERIFY(text.out.contains(order.last().mid(1) + ": terminated\n"));
    }

    void trace_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("expected");
        // The columns are separated by tabs: the member, the location, and for frames of the named
        // package a path an editor can open. For shop_server, package:shop_server/src/x.dart
        // becomes lib/src/x.dart. The frame from package:corvane gets no third column.
        QTest::newRow("simplified, with editor targets")
            << "folding.txt" << QStringList{"--package", "shop_server"}
            << "OrderEndpoint._validate\tpackage:shop_server/src/endpoints/order.dart "
               "51:7\tlib/src/endpoints/order.dart:51:7\n"
               "OrderEndpoint.create\tpackage:shop_server/src/endpoints/order.dart "
               "12:5\tlib/src/endpoints/order.dart:12:5\n"
               "OrderRepository.insert\tpackage:shop_server/src/data/order_repository.dart 33:11\t"
               "lib/src/data/order_repository.dart:33:11\n"
               "Order.fromJson\tpackage:shop_server/src/generated/order.dart "
               "40:9\tlib/src/generated/order.dart:40:9\n"
               "Server.start.<fn>\tpackage:corvane/src/server/server.dart 180:3\n";
        // The same trace with another package name: frames and order are unchanged and only the
        // third column goes. Choosing a package affects the targets, not which frames are kept.
        QTest::newRow("another project's name gives no targets")
            << "folding.txt" << QStringList{"--package", "other"}
            << "OrderEndpoint._validate\tpackage:shop_server/src/endpoints/order.dart 51:7\n"
               "OrderEndpoint.create\tpackage:shop_server/src/endpoints/order.dart 12:5\n"
               "OrderRepository.insert\tpackage:shop_server/src/data/order_repository.dart 33:11\n"
               "Order.fromJson\tpackage:shop_server/src/generated/order.dart 40:9\n"
               "Server.start.<fn>\tpackage:corvane/src/server/server.dart 180:3\n";
        // Browsers' traces stay whole when simplified, and none of their frames is a link.
        QTest::newRow("at lines after a message") << "v8.txt" << QStringList{"--package", "shop_server"}
                                                  << "Cart.total\thttps://shop.example/app.js 31:9\n"
                                                     "list.<fn>.map\thttps://shop.example/app.js 12:3\n"
                                                     "Object.checkout\tC:\\srv\\shop\\checkout.js 8:14\n"
                                                     "JSON.parse\tnative\n"
                                                     "eval\thttps://shop.example/app.js 40:5\n"
                                                     "render\twasm://wasm/00a1b2c3 1:497\n"
                                                     "<fn>\thttps://shop.example/app.js 7:2\n";
        // Positions may be incomplete here. A frame with only a line number is printed as "12"
        // without a colon, and a function without a name appears as <fn>.
        QTest::newRow("member@location lines") << "member_at.txt" << QStringList{"--package", "shop_server"}
                                               << "Cart.total\thttps://shop.example/app.js 31:9\n"
                                                  "checkout.<fn>\thttps://shop.example/app.js 12:3\n"
                                                  "total\thttps://shop.example/app.js 5:6\n"
                                                  "run\thttps://shop.example/app.js 12\n"
                                                  "<fn>\thttps://shop.example/app.js 3\n"
                                                  "render\thttps://shop.example/app.wasm 1:497\n"
                                                  "<fn>\thttps://shop.example/app.js 7:2\n";
        // A frame without a position shows just its library. A line that can't be split into
        // member and location isn't dropped: it is printed as it is and marked unparsed.
        QTest::newRow("compact lines without line numbers")
            << "compact_shapes.txt" << QStringList{"--package", "shop_server"}
            << "print\tdart:core\n"
               "OrderEndpoint.create\tpackage:shop_server/src/endpoints/order.dart 12:5\t"
               "lib/src/endpoints/order.dart:12:5\n"
               "lib/cart.dart 10:11\tunparsed\n";
        // The last frame names a file by its absolute path. It gets no editor target, although the
        // path lies in a folder called shop_server, because targets are made from package:
        // locations.
        QTest::newRow("chained parts with a glued gap")
            << "chained_glued.txt" << QStringList{"--package", "shop_server"}
            << "OrderEndpoint.create\tpackage:shop_server/src/endpoints/order.dart 12:5\t"
               "lib/src/endpoints/order.dart:12:5\n"
               "Session.run\tpackage:corvane/src/server/session.dart 64:5\n"
               "main\t/home/dev/shop/shop_server/bin/main.dart 9:3\n";
    }
    void trace() {
        QFETCH(QString, file);
        QFETCH(QStringList, flags);
        QFETCH(QString, expected);
        QFile fixture(QStringLiteral(CORVANE_FIXTURES) + "/stack_traces/" + file);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray text = fixture.readAll();
        // The trace goes in through standard input, and the working directory is the parent
        // folder, which is no project. The command therefore has to work without loading one.
        const Run run = cli(QStringList{"trace"} + flags, dir_.path(), text);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected);
    }

    void traceFull() {
        QFile fixture(QStringLiteral(CORVANE_FIXTURES) + "/stack_traces/folding.txt");
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const Run full = cli({"trace", "--full"}, dir_.path(), fixture.readAll());
        QCOMPARE(full.exitCode, 0);
        const QStringList lines = full.out.split('\n', Qt::SkipEmptyParts);
        // The simplified form of the same file has five lines, as the first row of trace_data
        // shows. Here all twelve frames remain, including the runtime's own at the bottom.
        QCOMPARE(lines.size(), 12);
        QCOMPARE(
            lines.last(),
            QStringLiteral("_RawReceivePort._handleMessage\tdart:isolate-patch/isolate_patch.dart 193:12"));
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"logs"};
        // clear-logs is a valid command, but it doesn't take --json. The command line must be
        // refused before anything runs, since clearing would empty the shared server.
        QTest::newRow("wrong flag") << QStringList{"clear-logs", "--json"};
        QTest::newRow("bad run mode") << QStringList{"--run-mode", "dev", "config"};
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        // Runs inside the valid project folder, so exit code 2 comes from the arguments alone and
        // not from a missing project.
        const Run run = cli(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY(run.err.startsWith("corvane-cli: "));
        QVERIFY(run.err.contains("Usage: corvane-cli [--project DIR] [--run-mode MODE] COMMAND [OPTIONS]"));

        const Run help = cli({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage: corvane-cli"));
        // Every exit status the program uses, as the README lists them.
        for (const char* status : {"0 on success", "1 on a failure", "2 on a usage error",
                                   "3 when the server could not be reached"}) {
            // simplified() turns line breaks and repeated spaces into single spaces, so the
            // phrases are found even where the help text wraps or aligns its columns.
            QVERIFY2(help.out.simplified().contains(QLatin1String(status)), status);
        }
    }

    void version() {
        // The number CMake was configured with, whatever else is on the line.
        const Run run = cli({"--version"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("corvane-cli %1\n").arg(QLatin1String(corvane::kVersion)));
        // The comparison above would also hold for an empty or malformed constant, so the number
        // itself must have three numeric parts, such as 1.20.3.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(QLatin1String(corvane::kVersion))
                    .hasMatch());
        QCOMPARE(run.err, QString());
    }

    void failedCalls_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("exitCode"); // 3: the server could not be reached
        QTest::newRow("401") << 401 << ""
                             << "CorvaneClientException: Unauthorized, statusCode = 401" << 3;
        QTest::newRow("404") << 404 << ""
                             << "CorvaneClientException: Not found, statusCode = 404" << 3;
        // A 500 whose body isn't an exception record is treated like 401 and 404, with a general
        // line and exit code 3. The next row has the same status with a readable record, and then
        // the server's own exception is printed with exit code 1.
        QTest::newRow("500 without an exception record")
            << 500 << "oops"
            << "CorvaneClientException: Internal server error, statusCode = 500" << 3;
        QTest::newRow("500 with an exception record")
            << 500 << R"({"className":"FileNotFoundException","data":{"message":"no such file"}})"
            << R"(FileNotFoundException: {"message":"no such file"})" << 1;
        // An empty expected line means the wording isn't fixed. failedCalls then only asks for a
        // message that is more than a bare newline.
        QTest::newRow("invalid JSON") << 200 << "{\"sessionLog\": ["
                                      << "" << 1;
    }
    void failedCalls() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, line);
        QFETCH(int, exitCode);
        LoopbackServer server({500, ""});
        // Both methods give the row's reply, so sessions and endpoints meet the same failure
        // although they ask for different things. Any other call would get the plain 500 set as
        // the default.
        for (const char* method : {"getSessionLog", "fetchFile"}) {
            server.answer(method, {status, body.toStdString(), 0});
        }
        const QString project = standInProject("standin", server.port());
        for (const QString& command : {QStringLiteral("sessions"), QStringLiteral("endpoints")}) {
            const Run run = cli({"--project", project, command});
            QCOMPARE(run.exitCode, exitCode);
            QCOMPARE(run.out, QString());
            // A failure takes exactly one line on standard error, also when the reply's body is an
            // exception record.
            QCOMPARE(run.err.count('\n'), 1);
            if (line.isEmpty()) {
                QVERIFY2(run.err.size() > 1, qPrintable(run.err)); // the reader's own message
            } else {
                QCOMPARE(run.err, line + "\n");
            }
        }
        // The call carried the project's service key.
        QVERIFY(!server.bodies().empty());
    }

    // Texts from the server and the project reach the terminal escaped: no escape sequence, carriage
    // return or line break of theirs gets through, and a failure stays one line.
    void escapesServerAndProjectTexts() {
        // A protocol file whose endpoint name clears the screen and forges a line; the catalogue
        // refuses it with a message naming the endpoint.
        const QString yaml = "\"a\\e[2J\\r\\nforged\": 1\n";
        // The backslashes are doubled in C++, so the YAML text itself holds the escapes and the
        // YAML parser produces the control characters. The text is put in an array because a Qt
        // JSON document needs an array or object at the top.
        const QByteArray json = QJsonDocument(QJsonArray{yaml}).toJson(QJsonDocument::Compact);
        LoopbackServer server({500, ""});
        // Cuts off the array's brackets and leaves a JSON string as the reply. For example, ["x"]
        // has five characters, and the three from position 1 are "x" with its quotes.
        server.answer("fetchFile", {200, json.mid(1, json.size() - 2).toStdString(), 0});
        const QString project = standInProject("escapes", server.port());
        const Run endpoints = cli({"--project", project, "endpoints"});
        QCOMPARE(endpoints.exitCode, 1);
        // The control characters must appear as visible text: the escape character as \x1b, and
        // carriage return and line feed as \r and \n. The only real newline is the one that ends
        // the message.
        QCOMPARE(endpoints.err,
                 QString("The methods of endpoint \"a\\x1b[2J\\r\\nforged\" are not a list.\n"));

        // A project name with a window-title sequence and a bell.
        writeFile(project + "/pubspec.yaml", "name: \"shop\\e]0;owned\\a\"\n");
        const Run config = cli({"--project", project, "config"});
        QCOMPARE(config.exitCode, 0);
        QVERIFY2(config.out.startsWith("project: shop\\x1b]0;owned\\x07\n"), qPrintable(config.out));
        // Checks both streams of both runs character by character. Newline is the one character
        // below 0x20 that may appear, so a raw escape, bell or carriage return fails wherever it
        // stands.
        for (const Run& run : std::vector<Run>{endpoints, config}) {
            for (const QChar c : QString(run.out + run.err)) {
                QVERIFY2(c == '\n' || c >= QChar(0x20), qPrintable(run.out + run.err));
            }
        }
    }

    // The secret going in clear to another machine is said once, on standard error, beside the answer.
    void unencryptedSecretWarning_data() {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("err");
        QTest::newRow("http to another machine")
            << QByteArray("http") << QByteArray("192.0.2.10")
            << "Warning: the service secret is sent unencrypted (plain http) to 192.0.2.10\n";
        QTest::newRow("https to another machine") << QByteArray("https") << QByteArray("192.0.2.10") << "";
        QTest::newRow("http to this machine") << QByteArray("http") << QByteArray("localhost") << "";
    }
    void unencryptedSecretWarning() {
        QFETCH(QByteArray, scheme);
        QFETCH(QByteArray, host);
        QFETCH(QString, err);
        // The scheme and host go into the folder name because the three rows share one project
        // name and would otherwise write into the same folder. No run mode is passed to named, and
        // the configuration comes from the development.yaml added here.
        const QString project = writeProjectFolder(
            dir_.path(), "remote_" + QString::fromLatin1(scheme + host) + "_server",
            ProjectFolder::named("remote", {})
                .with("development.yaml", insightsConfig(8081, host, scheme))
                .with("passwords.yaml", "shared:\n  serviceSecret: " + serviceSecret + "\n"));
        const Run run = cli({"--project", project, "config"});
        QCOMPARE(run.exitCode, 0);
        // Compares the whole text, so a warning printed twice fails as well. The two rows without
        // a warning require standard error to be empty.
        QCOMPARE(run.err, err);
        QVERIFY2(run.out.contains(QString::fromLatin1("insights: " + scheme + "://" + host + ":8081/\n")),
                 qPrintable(run.out));
    }

    void refusedConnection() {
        // A port that was just free and is closed again: nothing listens there. (A socket that
        // listens but never answers would be a time-out: the server was reached, exit status 1.)
        int port = 0;
        {
            QTcpServer probe;
            // Listening without a port number lets the system choose a free one. It has to be read
            // before close, because a closed server reports port 0.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
            probe.close();
        }
        const QString project = standInProject("refused", port);
        const Run run = cli({"--project", project, "settings"});
        // Uses QVERIFY2 so that a wrong exit code shows the tool's own message in the test log.
        // Exit code 3 sets a refused connection apart from a failure reported by a server that was
        // reached.
        QVERIFY2(run.exitCode == 3, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("127.0.0.1:%1").arg(port)) && run.err.count('\n') == 1,
                 qPrintable(run.err));
    }

    // Last: clears the sample server's sessions.
    void clearLogs() {
        // Qt Test runs the functions in the order they are declared. This one must stay behind the
        // tests that read sessions, since the shared server has none left afterwards.
        const Run run = cli({"clear-logs"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("Cleared all logs\n"));
        const auto result = sessionsJson({});
        // After clearing, the list must still be a valid answer with no sessions in it, not an
        // error.
        QVERIFY(result);
        QVERIFY(result->sessionLog.empty());
    }

    void cleanupTestCase() {
        // Makes sure there was something to search. Each finished run adds two texts, so at least
        // 11 runs are needed, and starting only one or two test functions by name can fall short
        // of that.
        QVERIFY(printed_.size() > 20);
        for (const QString& text : printed_) {
            for (const QByteArray& canary : {serviceSecret, databasePassword, userPassword}) {
                // The message is fixed and leaves out the offending text, so a failure here
                // doesn't copy the secret into the test log.
                QVERIFY2(!text.contains(QString::fromLatin1(canary)), "a secret was printed");
            }
        }
    }
};

// Starts the tests with a core application, so no display is needed. The moc include after it is
// required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliCommands)
#include "tst_cli_commands.moc"
