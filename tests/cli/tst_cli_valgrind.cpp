// Refused answers under valgrind, which sees what Qt's own code does with freed memory (Qt is not
// built with the sanitizer, so the sanitizer build cannot). Skipped where valgrind is not installed.

#include "support/hostile_http_server.h"
#include "support/project_folder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace test_support;

namespace {

constexpr long long kLimit = 256LL * 1024 * 1024; // the product's own limit: the CLI has no other

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run valgrind(const QStringList& arguments, const QString& workingDirectory = {}) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start("valgrind", QStringList{"--error-exitcode=99", "-q"} + arguments);
    Run run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestCliValgrind : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() {
#ifdef CORVANE_SANITIZED
        QSKIP("valgrind cannot run a sanitizer build");
#endif
        if (QStandardPaths::findExecutable("valgrind").isEmpty()) {
            QSKIP("valgrind is not installed");
        }
        QVERIFY(dir_.isValid());
    }

    // The whole program against a server whose answer is over the limit: the size message, exit
    // status 1, and not one memory error (valgrind would exit with 99).
    void sessionsAnswerOverTheLimit_data() {
        QTest::addColumn<bool>("declared");
        QTest::newRow("length declared") << true;
        QTest::newRow("no length, the body streams") << false;
    }
    void sessionsAnswerOverTheLimit() {
        QFETCH(bool, declared);
        HostileHttpServer server([declared](HostileHttpServer::Connection& c) {
            const std::string length =
                declared ? "Content-Length: " + std::to_string(kLimit + 1024) + "\r\n" : std::string();
            c.write(HostileHttpServer::head(200, "application/json", length));
            c.writeGenerated(kLimit + 1024);
        });
        const QString project =
            writeProjectFolder(dir_.path(), QString("over_%1_server").arg(declared),
                               ProjectFolder::named("over", {"development"}, server.port()));
        const Run run =
            valgrind({QStringLiteral(CORVANE_CLI), "--project", project, "sessions"}, dir_.path());
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 QStringLiteral("The answer from http://127.0.0.1:%1/insights is larger than 256 MB\n")
                     .arg(server.port()));
        QCOMPARE(run.exitCode, 1);
    }

    // Each refusal of the call layer (both sizes, both time-outs) in a process of its own.
    void callLayerRefusals() {
        const Run run = valgrind({QStringLiteral(CORVANE_CALL_TEST), "refusalEndsOutsideTheReplysSignals"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        for (const char* row : {"declared length over the limit", "body over the limit without a length",
                                "connection time-out", "answer time-out"}) {
            const QString passed =
                QString("PASS   : TestClientCall::refusalEndsOutsideTheReplysSignals(%1)").arg(row);
            QVERIFY2(run.out.contains(passed), qPrintable(run.out));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliValgrind)
#include "tst_cli_valgrind.moc"
