// corvane-gui's informational options, run as the real program without any display.

#include "corvane_version.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestAppCommandLine : public QObject {
    Q_OBJECT

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // No display and a platform that needs one: reaching the window system would fail the run.
    static Run gui(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(CORVANE_GUI), arguments);
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private Q_SLOTS:
    void version() {
        const Run run = gui({QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("corvane-gui %1\n").arg(QLatin1String(corvane::kVersion)));
        QCOMPARE(run.err, QString());
    }

    void help_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")};
        QTest::newRow("after a toolkit option")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--help")};
    }
    void help() {
        QFETCH(QStringList, arguments);
        const Run run = gui(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith(QStringLiteral("Usage: corvane-gui [--help] [--version]\n")));
        QVERIFY(run.out.contains(QStringLiteral("--version")));
        QCOMPARE(run.err, QString());
    }

    // Without an informational option the program does reach for the window system, which this
    // environment refuses: proof that the two answers above came before it.
    void otherwiseNeedsADisplay() {
        const Run run = gui({});
        QVERIFY(run.exitCode != 0);
        QVERIFY(run.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppCommandLine)
#include "tst_app_command_line.moc"
