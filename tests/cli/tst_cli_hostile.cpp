// The window's hostile answers through the real corvane-cli: the same bytes (support/hostile_answers.h)
// from a stand-in server on loopback. Each row checks the exit status, the line on standard error,
// that nothing the server wrote reaches the terminal unescaped, that the output stays bounded, and
// the child's peak memory, which it reports.

#include "support/hostile_answers.h"
#include "support/project_folder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>

extern char** environ;

using namespace test_support;
using namespace test_support::hostile;

namespace {

constexpr long long kLimit = 256LL * 1024 * 1024; // the product's own limit: the CLI has no other
// The address sanitizer's redzones and quarantine about double what a run takes.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long kPeakBoundMb = 3072;
#else
constexpr long long kPeakBoundMb = 1536;
#endif
// Far above any honest output of these rows (100 sessions of 200-byte cells), far below the answers.
constexpr std::size_t kMaxOutputBytes = 512 * 1024;

struct Run {
    int exitCode = -1;
    std::string out;
    std::string err;
    long long peakMb = -1; // the child's peak resident set
};

// Reads what is there; false at the end of the stream.
bool drain(int fd, std::string& into) {
    char buffer[65536];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
    }
    return got > 0;
}

// The high-water mark of a running process's resident set, in MB (-1 once it is gone).
long long peakOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoll(line.substr(6)) / 1024;
        }
    }
    return -1;
}

// Runs the CLI to its end (killed after timeout). Its peak memory is read from its own high-water
// mark while it runs, every few milliseconds: the mark only rises, and wait4's figure would also
// hold this process's own, which the spawn and the exec carry over into the child's.
Run runCli(const std::vector<std::string>& arguments, const std::string& configHome,
           std::chrono::seconds timeout) {
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> argv{CORVANE_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    // Preferences of this run only; everything else as the test has it.
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + configHome, "TZ=UTC"};
    for (char** e = environ; *e; ++e) {
        if (std::string_view(*e).rfind("XDG_CONFIG_HOME=", 0) != 0 &&
            std::string_view(*e).rfind("TZ=", 0) != 0) {
            env.emplace_back(*e);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    Run run;
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }
    const auto until = std::chrono::steady_clock::now() + timeout;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            break;
        }
        run.peakMb = std::max(run.peakMb, peakOf(pid));
        pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        if (::poll(fds, 2, 5) <= 0) {
            continue;
        }
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) {
            outOpen = drain(out[0], run.out);
        }
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            errOpen = drain(err[0], run.err);
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// What a terminal must never receive from a server: C0 controls but the line break, DEL, C1, and
// the invisible controls that reorder or hide text (overrides, isolates, marks, separators).
QString firstUnescaped(const QString& printed) {
    for (const QChar c : printed) {
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != '\n') || (u >= 0x7F && u < 0xA0);
        const bool invisible = (u >= 0x200B && u <= 0x200F) || (u >= 0x2028 && u <= 0x202E) ||
                               (u >= 0x2066 && u <= 0x2069) || u == 0xFEFF;
        if (control || invisible || c == QChar::ReplacementCharacter) {
            return QString::number(u, 16);
        }
    }
    return {};
}

struct Expected {
    int exitCode;
    std::string err;     // a fragment of the one line on standard error (empty: none written)
    std::string printed; // a fragment of standard output, as the terminal must show it
};

} // namespace

class TestCliHostile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void hostileAnswers_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("printed");
        // Broken and oversized connections.
        QTest::newRow("over the limit, length declared") << "declared" << 1 << "is larger than 256 MB"
                                                         << "";
        QTest::newRow("over the limit, no length") << "streamed" << 1 << "is larger than 256 MB"
                                                   << "";
        QTest::newRow("closed mid-body") << "closed" << 3 << "Connection closed"
                                         << "";
        QTest::newRow("a length above the body, the connection held open")
            << "held open" << 1 << "No answer within 20 seconds"
            << "";
        // The window's hostile texts.
        const std::map<std::string, Expected> expected = {
            {"markup", {0, "", kMarkup}},
            {"terminal escapes",
             {0, "", "\\x1b[2J\\x1b]0;title\\x07\\x1b]8;;http://x.invalid\\x1b\\link\\r\\nforged\\x00end"}},
            {"right-to-left override", {0, "", "user\\u202efdp.exe\\u2066x"}},
            {"invalid UTF-8", {1, "not valid UTF-8", ""}},
            {"lone surrogate", {1, "Invalid JSON", ""}},
            {"1 MB single line", {0, "", std::string(200, 'm') + "... (1000000 bytes)"}},
            {"100,000-line stack trace", {0, "", "failed"}},
            {"exception record with markup and 1 MB",
             {1, "FileNotFoundException: {\"message\":\"<b>bold</b>", ""}},
            {"a million keys in one entry", {0, "", "\nok     1 "}},
            {"a million sessions", {0, "", "\nok     100 "}},
            {"gzip bomb", {1, "could not be unpacked: a compression bomb", ""}},
            {"deflate bomb", {1, "could not be unpacked: a compression bomb", ""}},
        };
        for (const char* kind : textKinds()) {
            const Expected& e = expected.at(kind);
            QTest::newRow(kind) << QString(kind) << e.exitCode << QString::fromStdString(e.err)
                                << QString::fromStdString(e.printed);
        }
    }
    void hostileAnswers() {
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(QString, printed);
        HostileHttpServer::Script script;
        if (kind == "declared") {
            script = declaredBodyOf(4 * kLimit);
        } else if (kind == "streamed") {
            script = streamedBodyOf(kLimit + 1024 * 1024);
        } else if (kind == "closed") {
            script = closedMidBody();
        } else if (kind == "held open") {
            script = lengthAboveBodyHeldOpen();
        } else {
            script = forSessions(std::make_shared<const std::string>(textRow(kind.toStdString()).answer));
        }
        HostileHttpServer server(script);
        const QString name =
            QString("hostile%1").arg(QTest::currentDataTag()).remove(QRegularExpression("[^a-z0-9]"));
        const QString project =
            writeProjectFolder(dir_.path(), name + "_server",
                               ProjectFolder::named(name, {"development"}, server.port())
                                   .with("passwords.yaml", "shared:\n  serviceSecret: hostile-cli-secret\n"));
        const Run run = runCli({"--project", project.toStdString(), "sessions"},
                               QString(dir_.path() + "/config-home").toStdString(), std::chrono::seconds(90));
        const QString out = QString::fromUtf8(run.out);
        const QString errText = QString::fromUtf8(run.err);
        qInfo().noquote() << QTest::currentDataTag() << "| exit" << run.exitCode << "| out" << run.out.size()
                          << "bytes | err" << run.err.size() << "bytes | peak" << run.peakMb << "MB |"
                          << errText.left(120).trimmed();

        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.out.size() < kMaxOutputBytes, qPrintable(QString::number(run.out.size())));
        QVERIFY2(run.err.size() < 2200, qPrintable(QString::number(run.err.size())));
        QVERIFY2(firstUnescaped(out + errText).isEmpty(), qPrintable(firstUnescaped(out + errText)));
        QVERIFY(!out.contains("hostile-cli-secret") && !errText.contains("hostile-cli-secret"));
        if (err.isEmpty()) {
            QCOMPARE(errText, QString());
            QVERIFY2(out.startsWith("State  Session ID  Endpoint"), qPrintable(out.left(200)));
            QVERIFY2(out.count('\n') <= 101, qPrintable(QString::number(out.count('\n'))));
        } else {
            QCOMPARE(out, QString());
            QCOMPARE(errText.count('\n'), 1);
            QVERIFY(errText.endsWith('\n'));
            QVERIFY2(errText.contains(err), qPrintable(errText.left(300)));
        }
        QVERIFY2(out.contains(printed), qPrintable(out.left(300)));
        QVERIFY2(run.peakMb > 0 && run.peakMb < kPeakBoundMb,
                 qPrintable(QString::number(run.peakMb) + " MB"));
    }
};

QTEST_GUILESS_MAIN(TestCliHostile)
#include "tst_cli_hostile.moc"
