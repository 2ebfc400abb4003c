// The sample server's small units: options, the authorization header, password hashes and the
// demo project it writes (which the tool's own loaders must accept).

#include "client/serialization/byte_data.h"
#include "extensions/stack_trace.h"
#include "sample_server/core/basic_authorization.h"
#include "sample_server/core/endpoint_catalogue.h"
#include "sample_server/core/password_hasher.h"
#include "sample_server/core/project_writer.h"
#include "sample_server/core/seeded_random.h"
#include "sample_server/core/server_options.h"
#include "sample_server/core/stack_trace_writer.h"
#include "shared/corvane_config.h"
#include "shared/password_manager.h"
#include "util/errors.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace corvane;
using namespace corvane::sample;

namespace {

// Splitting drops empty words, so the row with "" becomes an empty argument list. An argument that
// is itself empty or holds a space can't pass through here, and tests that need one hand parse its
// list directly.
std::vector<std::string> words(const QString& line) {
    std::vector<std::string> out;
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
        out.push_back(word.toStdString());
    }
    return out;
}

// The text before the encoded part is six characters long. serviceKey_data counts on that when it
// swaps the scheme or the payload at offset 6.
std::string basic(const std::string& userAndPassword) {
    return "Basic " + base64Encode(reinterpret_cast<const std::uint8_t*>(userAndPassword.data()),
                                   userAndPassword.size());
}

// A file that can't be opened gives an empty string and no exception, so a missing file shows up
// as a failed comparison in the caller.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once per row, fetching the cells by column name. Names
// and types in QFETCH must therefore match those given to addColumn. The slots share no members,
// so they can run in any order or alone.
class TestSampleServerUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows that expect an error fill the last two columns with 0 only to complete the row: parse
    // throws before they are compared.
    void options_data() {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("failStatus"); // 0: none

        QTest::newRow("defaults") << ""
                                  << "" << 0 << 0;
        QTest::newRow("port and fail status") << "--port 8081 --fail-status 503"
                                              << "" << 8081 << 503;
        // The same options also take their value after an equals sign, within one word.
        QTest::newRow("inline values") << "--port=9000 --seed=12"
                                       << "" << 9000 << 0;
        QTest::newRow("port out of range")
            << "--port 70000"
            << "Invalid value for --port: \"70000\" (expected a whole number from 0 to 65535)" << 0 << 0;
        // The whole value has to be a number. Reading the leading 80 and ignoring the letter would
        // wrongly accept it.
        QTest::newRow("port not a number")
            << "--port 80a"
            << "Invalid value for --port: \"80a\" (expected a whole number from 0 to 65535)" << 0 << 0;
        QTest::newRow("missing value") << "--seed"
                                       << "Missing value for --seed" << 0 << 0;
        QTest::newRow("unknown option") << "--verbose"
                                        << "Unknown option: --verbose" << 0 << 0;
        QTest::newRow("flag with value") << "--garbage=yes"
                                         << "--garbage takes no value" << 0 << 0;
        QTest::newRow("status too small")
            << "--fail-status 99"
            << "Invalid value for --fail-status: \"99\" (expected a whole number from 100 to 599)" << 0 << 0;
        // Both options are valid alone, and 500 is within the range, so the combination is the
        // only thing to refuse.
        QTest::newRow("two faults") << "--fail-status 500 --garbage"
                                    << "--fail-status and --garbage cannot be combined" << 0 << 0;
        // The word after the option is taken as its value even though it starts with a dash, so
        // the message is about the range and not about an unknown option.
        QTest::newRow("negative delay")
            << "--delay-ms -5"
            << "Invalid value for --delay-ms: \"-5\" (expected a whole number from 0 to 600000)" << 0 << 0;
        // One more than the upper limit, which pins the limit itself.
        QTest::newRow("held answer too long") << "--hold-first-settings-answer-ms 600001"
                                              << "Invalid value for --hold-first-settings-answer-ms: "
                                                 "\"600001\" (expected a whole number from 0 "
                                                 "to 600000)"
                                              << 0 << 0;
    }

    void options() {
        QFETCH(QString, arguments);
        QFETCH(QString, error);
        QFETCH(int, port);
        QFETCH(int, failStatus);
        // Both outcomes are checked against the same row. If parse accepts what should fail, the
        // QVERIFY2 reports it; if it refuses what should pass, the catch compares its message with
        // the empty text and so prints it.
        try {
            const ServerOptions options = ServerOptions::parse(words(arguments));
            QVERIFY2(error.isEmpty(), "expected a failure");
            QCOMPARE(options.port, port);
            // An accepted status is at least 100, so 0 can stand for "not given" without hiding a
            // real value.
            QCOMPARE(options.failStatus.value_or(0), failStatus);
            // No row sets the host, so this checks its default each time.
            QCOMPARE(options.host, std::string("127.0.0.1"));
        } catch (const ArgumentError& e) {
            QCOMPARE(QString(e.what()), error);
        }
    }

    void secretsWithControlCharactersAreRefused() {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, ServerOptions::parse({"--service-secret", "a\nb"}));
        QVERIFY_THROWS_EXCEPTION(ArgumentError, ServerOptions::parse({"--service-secret", ""}));
        // An apostrophe and a space are ordinary characters in a secret; the refusals above
        // concern the line break and the empty value.
        QCOMPARE(*ServerOptions::parse({"--service-secret", "it's secret"}).serviceSecret,
                 std::string("it's secret"));
    }

    // Values are given in seconds and kept in whole microseconds: 0.25 becomes 250,000.
    void addSessionEvery_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("microseconds"); // -1: refused
        QTest::newRow("whole seconds") << "5" << qint64(5'000'000);
        QTest::newRow("fraction") << "0.25" << qint64(250'000);
        // The lower limit is itself allowed.
        QTest::newRow("shortest") << "0.05" << qint64(50'000);
        QTest::newRow("too short") << "0.01" << qint64(-1);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("over a day") << "86401" << qint64(-1);
        // This would mean 100 seconds, well inside the range, so it is the notation that is
        // refused.
        QTest::newRow("exponent") << "1e2" << qint64(-1);
        QTest::newRow("not a number") << "often" << qint64(-1);
    }

    void addSessionEvery() {
        QFETCH(QString, value);
        QFETCH(qint64, microseconds);
        // Leaving the option out gives 0, a value that the option refuses when it is written out.
        QCOMPARE(ServerOptions::parse({}).addSessionEveryUs, std::int64_t{0});
        try {
            const ServerOptions options = ServerOptions::parse({"--add-session-every", value.toStdString()});
            QCOMPARE(qint64(options.addSessionEveryUs), microseconds);
        } catch (const ArgumentError& e) {
            // Reaching the catch is right only for rows marked -1; for the others this comparison
            // fails before the message is looked at.
            QCOMPARE(microseconds, qint64(-1));
            QCOMPARE(QString(e.what()), "Invalid value for --add-session-every: \"" + value +
                                            "\" (expected seconds from 0.05 to 86400)");
        }
    }

    void serviceKey_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << QString::fromStdString(basic("GUI:s3cret:x")) << true;
        // Cutting off the first six characters leaves the encoded part, which is then put behind a
        // lower-case scheme. The scheme ignores case, while the user name two rows below does not.
        QTest::newRow("scheme in lower case")
            << QString::fromStdString("basic " + basic("GUI:s3cret:x").substr(6)) << true;
        QTest::newRow("wrong secret") << QString::fromStdString(basic("GUI:s3cret")) << false;
        QTest::newRow("wrong user") << QString::fromStdString(basic("gui:s3cret:x")) << false;
        // The replacement starts right after the scheme and its length of 100 is clipped to the
        // end of the string, so the whole payload becomes the encoding of "GUI" alone, which has
        // no colon to split at.
        QTest::newRow("no colon")
            << QString::fromStdString(
                   basic("GUIs3cret:x")
                       .replace(6, 100, base64Encode(reinterpret_cast<const std::uint8_t*>("GUI"), 3)))
            << false;
        QTest::newRow("not base64") << "Basic !!!!" << false;
        QTest::newRow("other scheme") << "Bearer R1VJOnMzY3JldDp4" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absent secret") << QString::fromStdString(basic("GUI:null")) << false;
    }

    void serviceKey() {
        QFETCH(QString, header);
        QFETCH(bool, accepted);
        // The expected secret contains a colon itself, so the decoded text must be split at its
        // first colon: "GUI" and "s3cret:x". Splitting at the last one would give the user
        // "GUI:s3cret" and refuse the right key.
        QCOMPARE(BasicAuthorization::isServiceKey(header.toStdString(), "s3cret:x"), accepted);
    }

    void passwordHashes() {
        const std::string stored = PasswordHasher::hash("correct horse", 1000);
        // The stored text carries its algorithm and the iteration count passed in, which is why
        // verify needs only the password and this text.
        QVERIFY(stored.starts_with("pbkdf2-sha256$1000$"));
        QVERIFY(stored.find("correct horse") == std::string::npos);
        QVERIFY(PasswordHasher::verify("correct horse", stored));
        QVERIFY(!PasswordHasher::verify("correct horsE", stored));
        QVERIFY(!PasswordHasher::verify("", stored));
        // Salted: the same password hashes differently each time.
        QVERIFY(PasswordHasher::hash("correct horse", 1000) != stored);
        // Damaged stored texts must count as a mismatch and not throw: an empty text, a missing
        // field, another algorithm, a count of zero, a count beyond 32 bits and a field that isn't
        // base64. Each text doubles as the failure message.
        for (const char* broken :
             {"", "pbkdf2-sha256$1000$abc", "md5$1000$AAAA$AAAA", "pbkdf2-sha256$0$AAAA$AAAA",
              "pbkdf2-sha256$99999999999$AAAA$AAAA", "pbkdf2-sha256$10$!!$AAAA"}) {
            QVERIFY2(!PasswordHasher::verify("x", broken), broken);
        }
    }

    void randomNumbersAreSeeded() {
        SeededRandom a(5), b(5);
        for (int i = 0; i < 1000; ++i) {
            // Each generator is drawn from once per round, which keeps the two in step. Both ends
            // of the range are included, so six values are possible.
            const auto value = a.uniformInt(-2, 3);
            QCOMPARE(b.uniformInt(-2, 3), value);
            QVERIFY(value >= -2 && value <= 3);
        }
        // The first value of seed 5 is fixed by the standard's generator and our own mapping.
        SeededRandom c(5);
        const std::uint64_t raw = std::mt19937_64(5)();
        QCOMPARE(c.next(), raw);
    }

    // The written project loads with the tool's own loaders, in both run modes, and points at the
    // server; the password file is private to its owner.
    void projectLoadsWithTheToolsLoaders() {
        // The directory and the project in it are deleted when this object goes out of scope, so
        // root is valid only within the test.
        QTemporaryDir dir;
        // The apostrophe in the secret makes the written YAML prove its quoting: the loaders below
        // must give back exactly this text.
        const auto root = ProjectWriter::write(dir.path().toStdString(), {"127.0.0.1", 43210, "s3'cret"});
        QCOMPARE(root.filename().string(), std::string("shop_server"));
        QVERIFY(readFile(root / "pubspec.yaml").starts_with("name: shop_server\n"));
        QVERIFY(std::filesystem::exists(root / "config" / "generator.yaml"));
        struct stat info {};
        QCOMPARE(::stat((root / "config" / "passwords.yaml").c_str(), &info), 0);
        // The mask removes the file type bits that st_mode also holds. What remains must be
        // exactly read and write for the owner.
        QCOMPARE(info.st_mode & 0777, mode_t{0600});

        for (const std::string runMode : {"development", "staging"}) {
            // The passwords are loaded first because the configuration takes them as input; its
            // service secret is checked against the same text below.
            const auto passwords = PasswordManager(runMode).loadPasswords(root, {});
            QCOMPARE(passwords.at("serviceSecret"), std::string("s3'cret"));
            const CorvaneConfig config = CorvaneConfig::load(root, runMode, passwords, {});
            // The server entry can be absent. A failed check leaves the test here, before the
            // lines below dereference it.
            QVERIFY(config.insightsServer());
            QCOMPARE(config.insightsServer()->publicHost, std::string("127.0.0.1"));
            QCOMPARE(config.insightsServer()->publicPort, 43210);
            QCOMPARE(config.insightsServer()->publicScheme, std::string("http"));
            QCOMPARE(config.serviceSecret(), std::optional<std::string>("s3'cret"));
        }
        QCOMPARE(readFile(root / EndpointCatalogue::catalogueFilePath),
                 EndpointCatalogue::shop().protocolYaml());
    }

    void publicHosts_data() {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("loopback") << "127.0.0.1"
                                  << "127.0.0.1";
        // The wildcard address only says where to listen, so the project is given the loopback
        // address to connect to.
        QTest::newRow("any IPv4") << "0.0.0.0"
                                  << "127.0.0.1";
        // An IPv6 address needs brackets in a URL, or its colons would run into the one before the
        // port.
        QTest::newRow("IPv6") << "::1"
                              << "[::1]";
        QTest::newRow("name") << "localhost"
                              << "localhost";
    }

    void publicHosts() {
        QFETCH(QString, listen);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(ProjectWriter::publicHostFor(listen.toStdString())), expected);
    }

    // A frame of the project's own package names a line of the written file that holds what the
    // frame says happened there.
    void sourceLinksLandOnTheirLines() {
        QTemporaryDir dir;
        // Nothing connects to the server in this test, so any port and secret will do.
        const auto root = ProjectWriter::write(dir.path().toStdString(), {"127.0.0.1", 1, "s"});
        SeededRandom random(1);
        const auto& catalogue = EndpointCatalogue::shop();
        int checked = 0;
        for (const auto* list : {&catalogue.endpoints(), &catalogue.futureCalls()}) {
            for (const auto& endpoint : *list) {
                // An index is used because failedQuery takes the method's position, and the same
                // index finds the name to look for below.
                for (std::size_t m = 0; m < endpoint.methods.size(); ++m) {
                    const auto trace = StackTrace::parse(StackTraceWriter::failedQuery(endpoint, m, random));
                    for (const StackFrame& frame : trace.frames()) {
                        // Frames of other packages name files that the project doesn't contain, so
                        // there is nothing to open for them.
                        if (frame.package() != "shop_server") {
                            continue;
                        }
                        // A package URI leaves out the lib directory: "package:shop_server/a.dart"
                        // stands for "lib/a.dart" under the root.
                        const std::string file =
                            "lib/" + frame.uri().substr(std::string("package:shop_server/").size());
                        std::istringstream lines(readFile(root / file));
                        std::string line;
                        // Line numbers start at 1, so reading as many lines as the number says
                        // leaves the wanted one in line: for 3, the third.
                        for (int n = 0; n < *frame.line(); ++n) {
                            std::getline(lines, line);
                        }
                        QVERIFY2(line.find("session.db") != std::string::npos, line.c_str());
                        // find counts from 0 and columns from 1, hence the added one.
                        QCOMPARE(int(line.find("session.db")) + 1, *frame.column());
                        // Other methods' queries also contain "session.db", so the name shows that
                        // the link lands on this method's line.
                        QVERIFY(line.find(endpoint.methods[m].name) != std::string::npos);
                        ++checked;
                    }
                }
            }
        }
        // Without a minimum the test would pass even if no frame of the package ever turned up.
        QVERIFY(checked >= 16);
    }
};

// Runs the tests without a GUI, so no display is needed. The moc file has to be included after it
// because the class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSampleServerUnits)
#include "tst_sample_server_units.moc"
