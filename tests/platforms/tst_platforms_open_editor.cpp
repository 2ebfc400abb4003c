#include "platforms/platform_helpers_app.h"
#include "support/output_capture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <iostream>
#include <optional>

using namespace corvane;

namespace {

std::optional<int> given(int n) {
    return n ? std::optional<int>(n) : std::nullopt;
}

} // namespace

class TestOpenEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(work_.isValid());
        // Saved before any test changes it, since cleanup writes this value back.
        originalPath_ = qgetenv("PATH");
        QVERIFY(QDir(work_.path()).mkpath("bin") && QDir(work_.path()).mkpath("empty") &&
                QDir(work_.path()).mkpath("my project"));
        // The script reports its directory with pwd -P, which resolves symbolic links. Without
        // canonicalPath the comparison would fail where the temporary directory is reached through
        // a link. The space in the name shows that the path travels as one argument.
        projectPath_ = QDir(work_.filePath("my project")).canonicalPath();
        // A stand-in launcher that records what it was given and where, then fails: its exit
        // status must not matter.
        QFile script(work_.filePath("bin/code"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Writes one argument per line, then the working directory, all into the record file. The
        // quotes around "$@" keep an argument with spaces on a single line.
        script.write("#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd -P; } > \"" + recordPath().toUtf8() +
                     "\"\nexit 3\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    void cleanup() {
        qputenv("PATH", originalPath_);
        QFile::remove(recordPath());
    }

    void startsLauncherInProject_data() {
        QTest::addColumn<int>("line"); // 0: absent
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("position");
        QTest::newRow("line and column") << 12 << 5 << "lib/src/a.dart:12:5"
                                         << "12:5";
        QTest::newRow("line only") << 12 << 0 << "lib/src/a.dart:12"
                                   << "12:null";
        QTest::newRow("neither") << 0 << 0 << "lib/src/a.dart"
                                 << "null:null";
        // The printed position shows the values as given, "null:5", while the target passed to the
        // launcher drops a column that has no line.
        QTest::newRow("column without line") << 0 << 5 << "lib/src/a.dart"
                                             << "null:5";
    }
    void startsLauncherInProject() {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, target);
        QFETCH(QString, position);
        // The script's directory comes first, so it is found before an installed editor.
        qputenv("PATH", work_.filePath("bin").toUtf8() + ':' + originalPath_);
        PlatformHelpersApp app;
        PlatformHelpers& helpers = app;
        test_support::OutputCapture out;
        // waitFor turns the event loop until the task has finished. The launcher has exited by
        // then, so its record can be read straight away.
        const bool opened =
            QCoro::waitFor(helpers.openVSCode("lib/src/a.dart", given(line), given(column), projectPath_));
        const QString printed = out.text();

        QVERIFY(opened);
        QCOMPARE(printed, "Opening VS Code at lib/src/a.dart:" + position + " projectPath: " + projectPath_ +
                              "\nCalculated filePath: " + target + "\n");
        QFile record(recordPath());
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(record.readAll()), "-g\n" + target + "\n" + projectPath_ + "\n");
    }

    void reportsLauncherThatCannotStart_data() {
        QTest::addColumn<bool>("launcherOnPath");
        QTest::addColumn<QString>("project");
        QTest::newRow("no code on the search path") << false << "my project";
        QTest::newRow("project directory missing") << true << "gone";
    }
    void reportsLauncherThatCannotStart() {
        QFETCH(bool, launcherOnPath);
        QFETCH(QString, project);
        // The original PATH is left out on purpose here: an installed editor would otherwise be
        // started in the first row.
        qputenv("PATH", work_.filePath(launcherOnPath ? "bin" : "empty").toUtf8());
        PlatformHelpersApp app;
        test_support::OutputCapture err(std::cerr);
        const bool opened = QCoro::waitFor(app.openVSCode("lib/a.dart", 1, 2, work_.filePath(project)));
        const QString printed = err.text();

        QVERIFY(!opened);
        QVERIFY2(printed.startsWith("Failed to open VS Code: "), qPrintable(printed));
        // Trimming removes the space after the colon, so a longer text means that a reason follows
        // the fixed words.
        QVERIFY2(printed.trimmed().size() > QString("Failed to open VS Code:").size(), qPrintable(printed));
        // No record means that the script did not run, not even in some other directory when the
        // project is missing.
        QVERIFY(!QFile::exists(recordPath()));
    }

    // Every editor's program is started in the project without a shell and with the tool's
    // environment minus every variable the password loader reads.
    void editorGetsNoSecret_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("program");
        for (const EditorPreset& preset : kEditorPresets) {
            const bool custom = preset.kind == EditorKind::custom;
            QTest::newRow(preset.id.data())
                << QString::fromUtf8(preset.id)
                << (custom ? QString("my-editor '{file}' +{line}") : QString())
                << (custom ? QString("my-editor") : QString::fromUtf8(preset.program));
        }
    }
    void editorGetsNoSecret() {
        QFETCH(QString, id);
        QFETCH(QString, custom);
        QFETCH(QString, program);
        const QString bin = work_.filePath("dump");
        QVERIFY(QDir(work_.path()).mkpath("dump"));
        QFile script(bin + '/' + program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\n{ echo \"$(basename \"$0\")\"; printf '%s\\n' \"$@\"; pwd -P; echo ==; env; } > \"" +
            recordPath().toUtf8() + "\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", bin.toUtf8() + ':' + originalPath_);
        const QList<QByteArray> secrets{"CORVANE_SERVICE_SECRET", "CORVANE_DATABASE_PASSWORD",
                                        "CORVANE_REDIS_PASSWORD", "CORVANE_PASSWORD_stripe",
                                        "CORVANE_PASSWORD_"};
        for (const QByteArray& name : secrets) {
            qputenv(name.constData(), "hush-" + name.toLower());
        }
        // Configuration overrides and the rest of the environment are no secrets: they stay.
        qputenv("CORVANE_API_SERVER_PORT", "8080");
        qputenv("CORVANE_TEST_NEIGHBOUR", "kept");

        PlatformHelpersApp app;
        const EditorChoice editor{*editorKindFromId(id.toStdString()), custom.toStdString()};
        test_support::OutputCapture out;
        const bool opened = QCoro::waitFor(app.openEditor(editor, "lib/a.dart", 1, 2, projectPath_));
        for (const QByteArray& name : secrets) {
            qunsetenv(name.constData());
        }
        qunsetenv("CORVANE_API_SERVER_PORT");
        qunsetenv("CORVANE_TEST_NEIGHBOUR");
        QFile::remove(script.fileName());

        QVERIFY(opened);
        QFile record(recordPath());
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QByteArray dumped = record.readAll();
        const qsizetype split = dumped.indexOf("\n==\n");
        QVERIFY(split > 0);
        const QStringList started = QString::fromUtf8(dumped.left(split)).split('\n');
        QCOMPARE(started.front(), program);
        QCOMPARE(started.back(), projectPath_);
        const std::optional<EditorCommand> expected =
            editorCommand(editor, {"lib/a.dart", 1, 2, projectPath_.toStdString()});
        QVERIFY(expected);
        QStringList arguments;
        for (const std::string& argument : expected->arguments) {
            arguments << QString::fromStdString(argument);
        }
        QCOMPARE(started.mid(1, started.size() - 2), arguments);

        const QByteArray environment = dumped.mid(split + 3); // every variable after a line break
        QVERIFY2(environment.contains("\nCORVANE_TEST_NEIGHBOUR=kept\n"), environment.constData());
        QVERIFY(environment.contains("\nCORVANE_API_SERVER_PORT=8080\n"));
        QVERIFY(environment.contains("\nPATH="));
        QVERIFY2(!environment.contains("hush-"), "a secret reached the editor");
        for (const QByteArray& name : secrets) {
            QVERIFY2(!environment.contains(QByteArray('\n' + name + '=')), name.constData());
        }
        QVERIFY(!out.text().contains("hush-"));
    }

    // A missing program: false, and the reason on standard error naming the editor.
    void reportsMissingEditor_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("printed");
        QTest::newRow("zed") << "zed"
                             << ""
                             << "Failed to open Zed: ";
        QTest::newRow("emacs") << "emacs"
                               << ""
                               << "Failed to open Emacs: ";
        QTest::newRow("custom") << "custom"
                                << "no-such-editor {file}"
                                << "Failed to open Custom command: ";
        QTest::newRow("custom, unclosed quote")
            << "custom"
            << "ed '{file}"
            << "Failed to open Custom command: The command has an unclosed quote";
    }
    void reportsMissingEditor() {
        QFETCH(QString, id);
        QFETCH(QString, custom);
        QFETCH(QString, printed);
        qputenv("PATH", work_.filePath("empty").toUtf8());
        PlatformHelpersApp app;
        test_support::OutputCapture err(std::cerr);
        const EditorChoice editor{*editorKindFromId(id.toStdString()), custom.toStdString()};
        QVERIFY(!QCoro::waitFor(app.openEditor(editor, "lib/a.dart", 1, 2, projectPath_)));
        QVERIFY2(err.text().startsWith(printed), qPrintable(err.text()));
        QVERIFY(!QFile::exists(recordPath()));
    }

    // A launcher that takes 3 s: the call returns at once and the event loop keeps turning until the
    // launcher exits.
    void eventLoopTurnsWhileLauncherRuns() {
        QVERIFY(QDir(work_.path()).mkpath("slow"));
        QFile script(work_.filePath("slow/code"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep 3\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", work_.filePath("slow").toUtf8() + ':' + originalPath_);

        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(50);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        QElapsedTimer clock;
        clock.start();
        PlatformHelpersApp app;
        std::optional<bool> opened;
        // A QCoro task starts at once and runs until it first has to wait, so this line returns
        // while the script sleeps. The task is held in a variable and writes to opened later, so
        // opened must outlive it.
        QCoro::Task<> waiting = record(app.openVSCode("lib/a.dart", 1, 2, projectPath_), opened);
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!opened);
        // Turns the event loop while it polls, which lets both the ticker and the coroutine
        // proceed.
        QTRY_VERIFY_WITH_TIMEOUT(opened.has_value(), 15000);
        QVERIFY(*opened);
        // Slightly less than the 3 s of the script, to allow for timer rounding. A shorter time
        // would mean that the call did not wait for the exit.
        QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
        // About 60 at 50 ms; a blocked loop would give one or two.
        QVERIFY2(ticks >= 30, qPrintable(QString::number(ticks)));
    }

private:
    // Stores the awaited value through the reference. Until then the optional is empty, which
    // tells "still running" apart from a result of false.
    static QCoro::Task<> record(QCoro::Task<bool> task, std::optional<bool>& result) {
        result = co_await task;
    }

    QString recordPath() const { return work_.filePath("record.txt"); }

    // Deletes the directory with its scripts and record when the test object is destroyed.
    QTemporaryDir work_;
    QByteArray originalPath_;
    QString projectPath_;
};

QTEST_GUILESS_MAIN(TestOpenEditor)
#include "tst_platforms_open_editor.moc"
