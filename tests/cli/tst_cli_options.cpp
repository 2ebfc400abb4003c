// Argument parsing of corvane-cli and the layouts that are not plain record JSON.

#include "cli/commands/cli_options.h"
#include "cli/commands/cli_output.h"
#include "protocol/service/protocol.h"

#include <QTest>

#include <ctime>
#include <functional>

using namespace corvane;
using namespace corvane::cli;

// Runs the command-line parser and the text formatters in process and compares their results with
// fixed expectations. For a table-driven test, Qt Test first calls the slot ending in _data, then
// calls its partner once per row, where QFETCH reads columns by the names and types given to
// addColumn. Accepted lines are judged by a predicate stored in the row, refused ones by the exact
// message of the UsageError. Formatter tests build their sessions from JSON through the protocol
// decoder. The metatype declaration lets a std::function be such a column, and it has to stand at
// global scope, ahead of its use.
Q_DECLARE_METATYPE(std::function<bool(const CliOptions&)>)

namespace {

using Check = std::function<bool(const CliOptions&)>;

// Splits at spaces and drops empty parts, with no notion of quotes. A test line therefore cannot
// carry an argument that contains a space or is empty, and "" yields an empty vector, as if the
// program had been started without arguments.
std::vector<std::string> split(const QString& line) {
    std::vector<std::string> out;
    for (const QString& part : line.split(' ', Qt::SkipEmptyParts)) {
        out.push_back(part.toStdString());
    }
    return out;
}

// Pastes the entry and message JSON into the envelope unescaped, so both have to be valid JSON
// already. Going through the decoder means that optional fields missing from the JSON are absent
// in the result just as they would be in a decoded answer.
std::shared_ptr<SessionLogInfo> session(const std::string& entryJson,
                                        const std::string& messagesJson = "[]") {
    return service::Protocol::instance().decode<std::shared_ptr<SessionLogInfo>>(
        R"({"sessionLogEntry":)" + entryJson + R"(,"queries":[],"logs":[],"messages":)" + messagesJson + "}");
}

// Server texts and what the terminal is given instead.
void addEscapeRows() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("plain") << QByteArray("order.create (a/b.dart:1:2)")
                           << QByteArray("order.create (a/b.dart:1:2)");
    QTest::newRow("clear screen") << QByteArray("\x1b[2Jx") << QByteArray("\\x1b[2Jx");
    QTest::newRow("window title") << QByteArray("\x1b]0;pwned\x07") << QByteArray("\\x1b]0;pwned\\x07");
    // The lone backslash before y comes out unchanged while ESC becomes the four characters \x1b.
    // Backslashes are not doubled, so the shown text cannot be turned back into the original with
    // certainty.
    QTest::newRow("hyperlink") << QByteArray("\x1b]8;;http://x.invalid\x1b\\y")
                               << QByteArray("\\x1b]8;;http://x.invalid\\x1b\\y");
    // CR and LF turn into visible \r and \n, so the part that imitates a table row stays on the
    // line it came from.
    QTest::newRow("forged line") << QByteArray("a\r\nok     8  x") << QByteArray("a\\r\\nok     8  x");
    // The explicit length 6 counts a, tab, b, NUL, c and DEL. Without it QByteArray would stop at
    // the NUL and the row would test just three bytes.
    QTest::newRow("tab, NUL, DEL") << QByteArray("a\tb\0c\x7f", 6) << QByteArray("a\\tb\\x00c\\x7f");
    QTest::newRow("8-bit CSI (C1)") << QByteArray("\xc2\x9b"
                                                  "2J")
                                    << QByteArray("\\u009b2J");
    // Split for the same reason, as c, b and a are hex digits too. The bytes e2 80 ae encode
    // U+202E.
    QTest::newRow("right-to-left override") << QByteArray("abc\xe2\x80\xae"
                                                          "cba")
                                            << QByteArray("abc\\u202ecba");
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8"
                                                  "b")
                                    << QByteArray("a\\u2028b");
    // ff and fe cannot occur in UTF-8, and c3 needs a continuation byte, which 28 is not. Just the
    // c3 is escaped; 28 is then read afresh as an ordinary "(".
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe\xc3\x28") << QByteArray("\\xff\\xfe\\xc3(");
    QTest::newRow("lone surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xed\\xa0\\x80");
    // A lenient decoder would read c0 af as "/". Escaping both bytes shows that the
    // longer-than-needed form is not accepted.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray("\\xc0\\xaf");
    // e2 announces three bytes but the text ends after two. The check has to stop at the end of
    // the text and escape what is there.
    QTest::newRow("cut sequence at the end") << QByteArray("a\xe2\x82") << QByteArray("a\\xe2\\x82");
    // Characters of two, three and four bytes pass through unchanged, so escaping is not simply
    // applied to whatever lies outside ASCII.
    QTest::newRow("other scripts stay") << QByteArray("caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80")
                                        << QByteArray("caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80");
}

} // namespace

// Qt Test finds the tests by looking through the private slots, so a new test has to be declared
// among them to run.
class TestCliOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parses_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Check>("check");
        QTest::newRow("defaults") << "config" << Check([](const CliOptions& o) {
            return o.project == "." && o.runMode == "development" && o.command == "config" && !o.json;
        });
        // --project and --run-mode may stand on either side of the command, while --json belongs
        // to the command and follows it; the refused line "--json settings" covers the other
        // order.
        QTest::newRow("globals before the command")
            << "--project /p/shop_server --run-mode production settings --json"
            << Check([](const CliOptions& o) {
                   return o.project == "/p/shop_server" && o.runMode == "production" &&
                          o.command == "settings" && o.json;
               });
        QTest::newRow("globals after the command, = form")
            << "endpoints --run-mode=staging --project=x_server" << Check([](const CliOptions& o) {
                   return o.project == "x_server" && o.runMode == "staging" && o.command == "endpoints";
               });
        QTest::newRow("every session filter")
            << "sessions --endpoint order --method create --open --slow --error --repeated --json"
            << Check([](const CliOptions& o) {
                   return o.filter.endpoint == "order" && o.filter.method == "create" && o.filter.open &&
                          o.filter.slow && o.filter.error && o.repeated && o.json;
               });
        // An option that takes a value uses the next word as it stands, even with a leading dash.
        // The --slow behind it shows that parsing resumes properly after that word.
        QTest::newRow("search taking a value that starts with a dash")
            << "sessions --search -cancel --slow"
            << Check([](const CliOptions& o) { return o.search == "-cancel" && o.filter.slow; });
        QTest::newRow("failures as JSON")
            << "failures --json"
            << Check([](const CliOptions& o) { return o.command == "failures" && o.json; });
        QTest::newRow("before a session")
            << "sessions --before 120" << Check([](const CliOptions& o) { return o.before == 120; });
        QTest::newRow("search, = form")
            << "sessions --search=order" << Check([](const CliOptions& o) { return o.search == "order"; });
        QTest::newRow("health range")
            << "health --range 5days"
            << Check([](const CliOptions& o) { return o.range == "5days" && !o.json; });
        QTest::newRow("health default range")
            << "health --json" << Check([](const CliOptions& o) { return o.range == "hour" && o.json; });
        QTest::newRow("trace options")
            << "trace --package shop_server --full" << Check([](const CliOptions& o) {
                   return o.package == std::optional<std::string>("shop_server") && o.full;
               });
        // Repeated --set options add up in the order given instead of replacing one another.
        // Without --for, forMs stays empty, which is what distinguishes a lasting change from a
        // timed one.
        QTest::newRow("two sets, saved for good")
            << "settings --set global.logLevel=debug --set order.logAllSessions=true"
            << Check([](const CliOptions& o) {
                   return o.sets == std::vector<std::string>{"global.logLevel=debug",
                                                             "order.logAllSessions=true"} &&
                          !o.forMs && !o.revert;
               });
        // The first = ends the option name and the second belongs to the value, so the stored text
        // is still a complete PATH=VALUE.
        QTest::newRow("a value holding =")
            << "settings --set=product.search.slowQueryDuration=0.5" << Check([](const CliOptions& o) {
                   return o.sets == std::vector<std::string>{"product.search.slowQueryDuration=0.5"};
               });
        QTest::newRow("revert") << "settings --revert"
                                << Check([](const CliOptions& o) { return o.revert && o.sets.empty(); });
        // Durations end up in milliseconds, and units can be combined: 2h30m is 7,200,000 +
        // 1,800,000 = 9,000,000.
        for (const auto& [text, ms] :
             std::initializer_list<std::pair<const char*, long long>>{{"15m", 900'000},
                                                                      {"1h", 3'600'000},
                                                                      {"4h", 14'400'000},
                                                                      {"90s", 90'000},
                                                                      {"2h30m", 9'000'000}}) {
            // A plain copy, because C++17 does not let a lambda capture a structured binding. It
            // is captured by value since the check runs long after this loop has ended.
            const long long expected = ms;
            QTest::addRow("for %s", text)
                << QStringLiteral("settings --set global.logLevel=debug --for %1").arg(text)
                << Check([expected](const CliOptions& o) { return o.forMs == expected; });
        }
        // --help lifts the need for a command; an empty line without it is refused with "No
        // command given".
        QTest::newRow("help without a command")
            << "--help" << Check([](const CliOptions& o) { return o.help && o.command.empty(); });
    }
    void parses() {
        QFETCH(QString, line);
        QFETCH(Check, check);
        QVERIFY(check(CliOptions::parse(split(line))));
    }

    // The whole message is compared, so rewording an error in the parser means changing its row
    // here too.
    void refuses_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << ""
                                 << "No command given";
        QTest::newRow("unknown command") << "status"
                                         << "Unknown command: status";
        QTest::newRow("second command") << "config sessions"
                                        << "Unexpected argument: sessions";
        QTest::newRow("unknown option") << "sessions --verbose"
                                        << "Unknown option: --verbose";
        QTest::newRow("short option") << "sessions -o"
                                      << "Unknown option: -o";
        // An option that exists but belongs to another command gets its own message, different
        // from the one for an option that no command knows.
        QTest::newRow("option of another command") << "settings --open"
                                                   << "Option --open does not apply to settings";
        QTest::newRow("command option first") << "--json settings"
                                              << "Option --json must follow its command";
        QTest::newRow("missing value") << "sessions --endpoint"
                                       << "Option --endpoint needs a value";
        QTest::newRow("flag with a value") << "sessions --open=yes"
                                           << "Option --open takes no value";
        QTest::newRow("repeated on another command") << "health --repeated"
                                                     << "Option --repeated does not apply to health";
        QTest::newRow("search on another command") << "settings --search x"
                                                   << "Option --search does not apply to settings";
        QTest::newRow("search without its text") << "sessions --search"
                                                 << "Option --search needs a value";
        QTest::newRow("before a word") << "sessions --before last"
                                       << "Option --before needs a session id: last";
        // Zero is a number but gets the same refusal as a word, so a caller never sees before == 0
        // from a parsed line.
        QTest::newRow("before no session") << "sessions --before 0"
                                           << "Option --before needs a session id: 0";
        QTest::newRow("filter on failures") << "failures --slow"
                                            << "Option --slow does not apply to failures";
        QTest::newRow("before on another command") << "health --before 3"
                                                   << "Option --before does not apply to health";
        // The search text is checked during parsing, so a malformed field term is reported as a
        // usage error with the term and the reason behind the option name.
        QTest::newRow("search with an unreadable field term")
            << "sessions --search duration>soon"
            << "--search: duration>soon: expected a number of seconds";
        QTest::newRow("unknown run mode") << "--run-mode test config"
                                          << "Unknown run mode: test (development, staging or production)";
        QTest::newRow("unknown range") << "health --range week"
                                       << "Unknown range: week (hour, 5days or year)";
        // An = with nothing after it counts as an empty value, not a missing one, and so reaches
        // the check for a directory.
        QTest::newRow("empty project") << "--project= config"
                                       << "Option --project needs a directory";
        QTest::newRow("set without =")
            << "settings --set global.logLevel"
            << "--set takes PATH=VALUE (global.logLevel=debug), not global.logLevel";
        QTest::newRow("set without a path") << "settings --set =debug"
                                            << "--set takes PATH=VALUE (global.logLevel=debug), not =debug";
        // In turn: no unit, unknown unit, no number, zero, a sign, a trailing number without unit,
        // and too large. The last would be 4,444,441,200,000 ms, which fits in 64 bits, so it is
        // refused by a tighter limit than overflow.
        for (const char* duration : {"1", "1d", "h", "0m", "-5m", "1h30", "1234567h"}) {
            QTest::addRow("for %s", duration)
                << QStringLiteral("settings --set global.logLevel=debug --for %1").arg(duration)
                << QStringLiteral("--for takes a duration such as 15m, 1h or 4h, not %1").arg(duration);
        }
        QTest::newRow("for without a set") << "settings --for 1h"
                                           << "--for applies to --set";
        QTest::newRow("revert with a set") << "settings --revert --set global.logLevel=debug"
                                           << "--revert stands alone";
        // Even --json, which settings otherwise accepts, may not accompany --revert.
        QTest::newRow("revert as JSON") << "settings --revert --json"
                                        << "--revert stands alone";
        QTest::newRow("set on another command") << "sessions --set global.logLevel=debug"
                                                << "Option --set does not apply to sessions";
    }
    void refuses() {
        QFETCH(QString, line);
        QFETCH(QString, message);
        try {
            CliOptions::parse(split(line));
            // Reached when parse accepts the line. Other exception types are not caught below, so
            // they do not pass for a usage error.
            QFAIL("no usage error");
        } catch (const UsageError& error) {
            QCOMPARE(QString::fromStdString(error.what()), message);
        }
    }

    void stateWords_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("word");
        // The shared fields come without braces so that a row can append its own before closing
        // the object.
        const QString base =
            R"("serverId":"0","time":"2024-01-31T23:30:00.000Z","touched":"2024-01-31T23:30:00.000Z")";
        QTest::newRow("plain") << "{" + base + "}"
                               << "[]"
                               << "ok";
        // The rows fix the precedence when several states hold: error wins over slow, slow over
        // open, and ok remains when none applies.
        QTest::newRow("failed and slow") << "{" + base + R"(,"slow":true,"error":"x"})"
                                         << "[]"
                                         << "error";
        QTest::newRow("slow and open") << "{" + base + R"(,"slow":true,"isOpen":true})"
                                       << "[]"
                                       << "slow";
        QTest::newRow("open") << "{" + base + R"(,"isOpen":true})"
                              << "[]"
                              << "open";
        // The entry itself carries no error; the failed message alone is enough to make the
        // session's word "error".
        QTest::newRow("failed message")
            << "{" + base + "}"
            << R"([{"serverId":"0","sessionLogId":1,"messageId":1,"endpoint":"e","messageName":"m","duration":0.1,"error":"boom","slow":false,"order":0}])"
            << "error";
    }
    void stateWords() {
        QFETCH(QString, entry);
        QFETCH(QString, messages);
        QFETCH(QString, word);
        QCOMPARE(
            QString::fromStdString(sessionStateWord(*session(entry.toStdString(), messages.toStdString()))),
            word);
    }

    // Columns of the session table, absent values as empty cells, times in local time.
    void sessionTable() {
        const QByteArray oldZone = qgetenv("TZ");
        // POSIX zone strings count westward, so CET-1 is one hour ahead of UTC, with no summer
        // time. 23:30 UTC on 31 January becomes 00:30 on 1 February, which also checks that the
        // date moves along. tzset then makes the C library read the new value.
        qputenv("TZ", "CET-1");
        tzset();
        const std::string table = formatSessionTable({
            session(
                R"({"id":7,"serverId":"0","time":"2024-01-31T23:30:00.000Z","endpoint":"order",)"
                R"("method":"create","duration":1.5,"numQueries":3,"touched":"2024-01-31T23:30:00.000Z"})"),
            session(R"({"serverId":"server-b","time":"2024-02-01T08:00:00.000Z","duration":0.004,)"
                    R"("touched":"2024-02-01T08:00:00.000Z"})"),
        });
        qputenv("TZ", oldZone);
        tzset();
        // The comparison comes last because a failing QCOMPARE returns from the method at once and
        // would skip any lines below it. Columns are as wide as their widest cell plus two spaces,
        // except the last, which is not padded. Durations have two decimals, so 0.004 shows as
        // 0.00, whereas an absent id or query count leaves blanks and not a zero.
        QCOMPARE(
            QString::fromStdString(table),
            QStringLiteral(
                "State  Session ID  Endpoint  Method  Duration  Queries  Time                 Server\n"
                "ok     7           order     create  1.50      3        2024-02-01 00:30:00  0\n"
                "ok                                   0.00               2024-02-01 09:00:00  server-b\n"));
    }

    void escapesTerminalControls_data() { addEscapeRows(); }
    void escapesTerminalControls() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, shown);
        // Compared as bytes, since a detour through QString would replace invalid UTF-8 and hide
        // differences.
        QCOMPARE(QByteArray::fromStdString(cli::terminalText(text.toStdString())), shown);
    }

    // A long server text keeps its first bytes, cut between characters, escaped, with its size.
    void boundsLongTexts_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QByteArray>("shown");
        // The bound is inclusive: six bytes with a limit of 6 stay whole and get no size note.
        QTest::newRow("within the bound") << QByteArray("abcdef") << 6 << QByteArray("abcdef");
        QTest::newRow("cut") << QByteArray("abcdefgh") << 3 << QByteArray("abc... (8 bytes)");
        // A cut after three bytes would fall between c3 and a9, so it moves back to two. The size
        // in brackets is that of the full original, 5 bytes.
        QTest::newRow("not inside a character")
            << QByteArray("ab\xc3\xa9x") << 3 << QByteArray("ab... (5 bytes)");
        // The limit counts original bytes: ESC, [, 2 and J make four, though they take seven
        // characters once escaped. Cutting first also keeps an escape such as \x1b from being
        // split.
        QTest::newRow("escaped after the cut")
            << QByteArray("\x1b[2J and more") << 4 << QByteArray("\\x1b[2J... (13 bytes)");
    }
    void boundsLongTexts() {
        QFETCH(QByteArray, text);
        QFETCH(int, maxBytes);
        QFETCH(QByteArray, shown);
        QCOMPARE(
            QByteArray::fromStdString(cli::boundedTerminalText(text.toStdString(), std::size_t(maxBytes))),
            shown);
    }

    // Server texts cannot break the table: each session stays one line of printable text.
    void sessionTableEscapesServerText() {
        // The doubled backslashes leave JSON escapes in the text, so the decoder produces the real
        // control characters and the formatter has to deal with them. The endpoint holds a line
        // break followed by what looks like another session row.
        const std::string table = formatSessionTable(
            {session("{\"id\":7,\"serverId\":\"s\\u001b]0;t\\u0007\",\"time\":\"2024-01-31T23:30:00.000Z\","
                     "\"endpoint\":\"a\\r\\nok     8\",\"method\":\"m\\u0000\\u202e\",\"duration\":1.5,"
                     "\"numQueries\":3,\"touched\":\"2024-01-31T23:30:00.000Z\"}")});
        const QByteArray bytes = QByteArray::fromStdString(table);
        // One newline ends the header and one the session. This also guarantees that lines[1]
        // exists further down.
        QCOMPARE(bytes.count('\n'), 2);
        for (const char c : bytes) {
            // Where char is signed, bytes from 0x80 up are negative and would fail the comparison
            // without the cast.
            QVERIFY2(c == '\n' || static_cast<unsigned char>(c) >= 0x20, qPrintable(bytes.toHex()));
        }
        const QList<QByteArray> lines = bytes.split('\n');
        // Padding follows the escaped length: the endpoint takes 13 characters and the method 11,
        // both wider than their headings, so two spaces separate each from the next column.
        QVERIFY2(lines[1].startsWith("ok     7           a\\r\\nok     8  m\\x00\\u202e  1.50"),
                 lines[1].constData());
        QVERIFY2(lines[1].endsWith("s\\x1b]0;t\\x07"), lines[1].constData());
    }

    // An endpoint without methods still gets its line, ending at the colon with no trailing space.
    void endpoints() {
        ProtocolInfo catalogue = ProtocolInfo::parse("order:\n  - create:\n  - get:\nstatus:\n");
        QCOMPARE(QString::fromStdString(formatEndpoints(catalogue)),
                 QStringLiteral("order: create, get\nstatus:\n"));
    }
};

// Creates a QCoreApplication and no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_cli_options.moc"
