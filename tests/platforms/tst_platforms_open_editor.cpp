#include "platforms/platform_helpers_app.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <optional>
#include <unistd.h>

using namespace corvane;

namespace {

// Redirects a standard stream (1 or 2) into a file until text() is called, so the diagnostic lines
// can be checked. The stream is restored on destruction too, should a check bail out early.
class StreamCapture {
public:
    StreamCapture(int fd, const QString& path)
        : fd_(fd)
        , path_(path) {
        flushAll();
        saved_ = dup(fd_);
        FILE* file = std::fopen(path_.toLocal8Bit().constData(), "w");
        dup2(fileno(file), fd_);
        std::fclose(file);
    }
    ~StreamCapture() { restore(); }

    QString text() {
        restore();
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    static void flushAll() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(stdout);
        std::fflush(stderr);
    }
    void restore() {
        if (saved_ >= 0) {
            flushAll();
            dup2(saved_, fd_);
            close(saved_);
            saved_ = -1;
        }
    }

    int fd_;
    QString path_;
    int saved_ = -1;
};

std::optional<int> given(int n) {
    return n ? std::optional<int>(n) : std::nullopt;
}

} // namespace

class TestOpenEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(work_.isValid());
        originalPath_ = qgetenv("PATH");
        QVERIFY(QDir(work_.path()).mkpath("bin") && QDir(work_.path()).mkpath("empty") &&
                QDir(work_.path()).mkpath("my project"));
        projectPath_ = QDir(work_.filePath("my project")).canonicalPath();
        // A stand-in launcher that records what it was given and where, then fails: its exit
        // status must not matter.
        QFile script(work_.filePath("bin/code"));
        QVERIFY(script.open(QIODevice::WriteOnly));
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
        QTest::newRow("column without line") << 0 << 5 << "lib/src/a.dart"
                                             << "null:5";
    }
    void startsLauncherInProject() {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, target);
        QFETCH(QString, position);
        qputenv("PATH", work_.filePath("bin").toUtf8() + ':' + originalPath_);
        PlatformHelpersApp app;
        PlatformHelpers& helpers = app;
        StreamCapture out(1, work_.filePath("stdout.txt"));
        const bool opened = helpers.openVSCode("lib/src/a.dart", given(line), given(column), projectPath_);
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
        qputenv("PATH", work_.filePath(launcherOnPath ? "bin" : "empty").toUtf8());
        PlatformHelpersApp app;
        StreamCapture err(2, work_.filePath("stderr.txt"));
        const bool opened = app.openVSCode("lib/a.dart", 1, 2, work_.filePath(project));
        const QString printed = err.text();

        QVERIFY(!opened);
        QVERIFY2(printed.startsWith("Failed to open VS Code: "), qPrintable(printed));
        QVERIFY2(printed.trimmed().size() > QString("Failed to open VS Code:").size(), qPrintable(printed));
        QVERIFY(!QFile::exists(recordPath()));
    }

private:
    QString recordPath() const { return work_.filePath("record.txt"); }

    QTemporaryDir work_;
    QByteArray originalPath_;
    QString projectPath_;
};

QTEST_GUILESS_MAIN(TestOpenEditor)
#include "tst_platforms_open_editor.moc"
