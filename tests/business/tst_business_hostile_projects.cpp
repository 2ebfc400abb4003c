// Project folders that fight back: a file that is a named pipe, a directory, unreadable, 50 MB, a
// symbolic link loop or an alias bomb. None of them blocks or exhausts the tool; each gives one clear
// message, and the other projects stay in the list and in the preferences.

#include "support/output_capture.h"
#include "support/project_folder.h"

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "shared/text_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using namespace test_support;

namespace {

enum class Hostility {
    namedPipe,
    directory,
    unreadable,
    unreadableByMode,
    fiftyMegabytes,
    symlinkLoop,
    aliasBomb,
    textAliasBomb
};

// Nine levels of nine aliases: a few hundred bytes that would expand to 387 million texts.
QByteArray aliasBomb() {
    QByteArray text = "a0: &a0 [\"lol\",\"lol\",\"lol\",\"lol\",\"lol\",\"lol\",\"lol\",\"lol\",\"lol\"]\n";
    for (int level = 1; level <= 9; ++level) {
        const QByteArray previous = "*a" + QByteArray::number(level - 1);
        text += "a" + QByteArray::number(level) + ": &a" + QByteArray::number(level) + " [";
        for (int i = 0; i < 9; ++i) {
            text += (i > 0 ? "," : "") + previous;
        }
        text += "]\n";
    }
    return text;
}

// 64 KB of text named 300 times: few values, but 19 MB of text once expanded.
QByteArray textAliasBomb() {
    QByteArray text = "name: &n \"" + QByteArray(64 * 1024, 'n') + "\"\nmore: [";
    for (int i = 0; i < 300; ++i) {
        text += i > 0 ? ",*n" : "*n";
    }
    return text + "]\n";
}

// Makes path (inside a project folder) hostile; false when this machine cannot show the case.
bool makeHostile(const QString& path, Hostility hostility) {
    const std::string file = path.toStdString();
    QFile::remove(path);
    switch (hostility) {
    case Hostility::namedPipe:
        return ::mkfifo(file.c_str(), 0600) == 0;
    case Hostility::directory:
        return std::filesystem::create_directory(file);
    case Hostility::unreadable:
        // Opens, and every read fails: unreadable also for root, whom file modes do not stop.
        std::filesystem::create_symlink("/proc/self/mem", file);
        return true;
    case Hostility::unreadableByMode:
        writeFile(path, "name: locked\n");
        return ::chmod(file.c_str(), 0) == 0 && ::geteuid() != 0;
    case Hostility::fiftyMegabytes:
        writeFile(path, "name: big\n# " + QByteArray(50 * 1024 * 1024, 'x') + "\n");
        return true;
    case Hostility::symlinkLoop:
        std::filesystem::create_symlink(file + ".other", file);
        std::filesystem::create_symlink(file, file + ".other");
        return true;
    case Hostility::aliasBomb:
        writeFile(path, aliasBomb());
        return true;
    case Hostility::textAliasBomb:
        writeFile(path, textAliasBomb());
        return true;
    }
    return false;
}

struct AppFixture {
    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/prefs.ini"};
    std::unique_ptr<AppState> state;
    std::string startupOutput;

    AppState& start(const QStringList& projects, const QString& current) {
        prefs.setProjects(projects);
        prefs.setCurrentProjectPath(current);
        std::ostringstream out;
        state = std::make_unique<AppState>(prefs, loadStartupState(prefs, {}, out, "/"), nullptr);
        startupOutput = out.str();
        return *state;
    }

    ProjectPtr project(const QString& path) const {
        for (const ProjectPtr& p : state->projectListProvider.get()) {
            if (p->path == path.toStdString()) {
                return p;
            }
        }
        return nullptr;
    }

    QByteArray storedPrefs() const {
        QFile stored(dir.path() + "/prefs.ini");
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    }
};

} // namespace

Q_DECLARE_METATYPE(Hostility)

class TestHostileProjects : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // file: which file of the folder is hostile; message: what the user is told (%1 the folder),
    // empty when the file is treated as absent without a word (the password file).
    void hostileFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Hostility>("hostility");
        QTest::addColumn<QString>("message");
        const QString config = "config/development.yaml";
        const QString pubspec = "pubspec.yaml";
        const QString passwords = "config/passwords.yaml";
        const struct {
            const char* name;
            Hostility hostility;
            const char* reason;
        } kinds[] = {
            {"named pipe", Hostility::namedPipe, "it is a named pipe, not a regular file"},
            {"directory", Hostility::directory, "it is a directory"},
            {"unreadable", Hostility::unreadable, "Input/output error"},
            {"unreadable by its mode", Hostility::unreadableByMode, "Permission denied"},
            {"50 MB", Hostility::fiftyMegabytes, "it is larger than 4 MB"},
            {"symbolic link loop", Hostility::symlinkLoop, "Too many levels of symbolic links"},
        };
        for (const auto& kind : kinds) {
            QTest::addRow("configuration: %s", kind.name)
                << config << kind.hostility
                << "Failed to load project: %1\nCould not read config/development.yaml: " +
                       QString(kind.reason) + ".\n";
            QTest::addRow("pubspec: %s", kind.name)
                << pubspec << kind.hostility
                << "Failed to load project: Cannot read file, path = '%1/pubspec.yaml' (" +
                       QString(kind.reason) + ")\n";
            QTest::addRow("passwords: %s", kind.name) << passwords << kind.hostility << QString();
        }
        QTest::addRow("configuration: alias bomb")
            << config << Hostility::aliasBomb
            << "Failed to load project: %1\nError in config/development.yaml";
        QTest::addRow("pubspec: alias bomb")
            << pubspec << Hostility::aliasBomb << "Failed to load project: Error in %1/pubspec.yaml";
        QTest::addRow("passwords: alias bomb") << passwords << Hostility::aliasBomb << QString();
        const QString tooMuchText =
            "at line 1, column 7: the document expands to more than 17 MB of text (an alias repeated too "
            "often?)";
        QTest::addRow("configuration: text alias bomb")
            << config << Hostility::textAliasBomb
            << "Failed to load project: %1\nError in config/development.yaml " + tooMuchText + "\n";
        QTest::addRow("pubspec: text alias bomb")
            << pubspec << Hostility::textAliasBomb
            << "Failed to load project: Error in %1/pubspec.yaml " + tooMuchText + "\n";
        QTest::addRow("passwords: text alias bomb") << passwords << Hostility::textAliasBomb << QString();
    }
    void hostileFile() {
        QFETCH(QString, file);
        QFETCH(Hostility, hostility);
        QFETCH(QString, message);
        QTemporaryDir root;
        const QString good = writeProjectFolder(root.path(), "good_server",
                                                ProjectFolder::named("good_server", {"development"}, 8081));
        const QString bad = writeProjectFolder(root.path(), "bad_server",
                                               ProjectFolder::named("bad_server", {"development"}, 8082));
        if (!makeHostile(bad + "/" + file, hostility)) {
            QSKIP("File modes do not stop this user (root): the /proc/self/mem row shows an unreadable file");
        }
        const QString expected = message.isEmpty() ? message : message.arg(bad);

        QElapsedTimer clock;
        clock.start();
        AppFixture app;
        OutputCapture out;
        AppState& state = app.start({good, bad}, good);
        QVERIFY(state.projectConfigProvider.get());

        if (file == "pubspec.yaml") {
            // The project is not loaded at start-up, with the reason printed; the rest of the list stays.
            QVERIFY2(out.text().startsWith(expected), qPrintable(out.text()));
            QCOMPARE(state.projectListProvider.get().size(), 1u);
            QVERIFY(app.project(good));
        } else {
            const ProjectPtr badProject = app.project(bad);
            QVERIFY(badProject);
            state.projectProvider.set(badProject);
            if (expected.isEmpty()) {
                // The password file counts as none: the project connects, without a service secret.
                QVERIFY(state.projectConfigProvider.get());
                QCOMPARE(out.text(), QString());
            } else {
                QVERIFY(!state.projectConfigProvider.get());
                QVERIFY2(out.text().startsWith(expected), qPrintable(out.text()));
                QCOMPARE(out.text().count('\n'), expected.endsWith('\n') ? expected.count('\n') : 2);
                QTRY_COMPARE(state.projectListProvider.get().size(), 1u);
                QVERIFY(app.project(good));
                QVERIFY(!state.projectProvider.get());
            }
        }
        // Neither blocked nor expanded: the whole case takes well under a second.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed()) + " ms"));
        QTRY_VERIFY(app.storedPrefs().contains("good_server"));
    }

    // The reader itself: a file at the limit is read whole, one byte more is refused, and a missing
    // file is told apart from an unreadable one.
    void textFileLimits() {
        QTemporaryDir root;
        const QString atLimit = root.path() + "/at_limit.yaml";
        writeFile(atLimit, QByteArray(kMaxTextFileBytes, 'a'));
        std::optional<std::string> text = readTextFile(atLimit.toStdString());
        QVERIFY(text);
        QCOMPARE(text->size(), kMaxTextFileBytes);

        writeFile(atLimit, QByteArray(kMaxTextFileBytes + 1, 'a'));
        TextFileFailure failure;
        QVERIFY(!readTextFile(atLimit.toStdString(), &failure));
        QCOMPARE(failure.reason, std::string("it is larger than 4 MB"));
        QVERIFY(!failure.missing);

        QVERIFY(!readTextFile(QString(root.path() + "/none.yaml").toStdString(), &failure));
        QVERIFY(failure.missing);
    }
};

QTEST_GUILESS_MAIN(TestHostileProjects)
#include "tst_business_hostile_projects.moc"
