/*
 * Builds a small project tree in a temporary folder and checks which lines, or which message,
 * readSourceExcerpt returns for a file, a line and an optional column. initTestCase writes the
 * files, folders and links once and the later tests only read them, so a new case needs its file
 * added there. Each row of the excerpt table expects either line numbers or a message, and one
 * test body checks both kinds. The other two tests cover the text of the lines and a project
 * folder that does not exist.
 */
#include "extensions/source_excerpt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;

namespace {

// Creates the parent folders first, because QFile does not create them. A short write gives false
// just as a failed open does, so the QVERIFY around the call stops the setup.
bool write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The last line gets its ending too. numberedLines(10) therefore ends in a newline, and the row
// "past the end" expects that text to count as 10 lines, not 11.
QByteArray numberedLines(int count, const char* end = "\n") {
    QByteArray text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + QByteArray::number(i) + end;
    }
    return text;
}

} // namespace

class TestSourceExcerpt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(work_.isValid());
        project_ = work_.filePath("shop_server");
        QVERIFY(write(project_ + "/lib/ten.dart", numberedLines(10)));
        QVERIFY(write(project_ + "/lib/three.dart", numberedLines(3)));
        QVERIFY(write(project_ + "/lib/crlf.dart", numberedLines(6, "\r\n")));
        QVERIFY(write(project_ + "/lib/empty.dart", {}));
        QVERIFY(
            write(project_ + "/lib/limit.dart", QByteArray(int(kMaxExcerptFileBytes) - 7, 'x') + "\nlast\n"));
        QVERIFY(write(project_ + "/lib/huge.dart", QByteArray(int(kMaxExcerptFileBytes) + 1, 'x')));
        // A folder with a source file's name exists, so it must give the "could not be read"
        // message and not "not found".
        QVERIFY(QDir().mkpath(project_ + "/lib/folder.dart"));
        QVERIFY(write(work_.filePath("outside/secret.dart"), "the secret\n"));
        // QFile::link takes the target first and the link's name second. The first two links lead
        // out of project_, one to a file and one to a folder, while alias.dart stays inside it.
        QVERIFY(QFile::link(work_.filePath("outside/secret.dart"), project_ + "/lib/out.dart"));
        QVERIFY(QFile::link(work_.filePath("outside"), project_ + "/lib/linked"));
        QVERIFY(QFile::link(project_ + "/lib/ten.dart", project_ + "/lib/alias.dart"));
    }

    void excerpt_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QList<int>>("numbers"); // the lines shown; empty: the message instead
        QTest::addColumn<QString>("message");
        QTest::newRow("middle") << "lib/ten.dart" << 5 << QList<int>{3, 4, 5, 6, 7} << "";
        QTest::newRow("first line") << "lib/ten.dart" << 1 << QList<int>{1, 2, 3, 4, 5} << "";
        QTest::newRow("last line") << "lib/ten.dart" << 10 << QList<int>{6, 7, 8, 9, 10} << "";
        QTest::newRow("short file") << "lib/three.dart" << 2 << QList<int>{1, 2, 3} << "";
        QTest::newRow("CRLF") << "lib/crlf.dart" << 6 << QList<int>{2, 3, 4, 5, 6} << "";
        QTest::newRow("exactly 2 MB") << "lib/limit.dart" << 2 << QList<int>{1, 2} << "";
        QTest::newRow("link inside the project") << "lib/alias.dart" << 5 << QList<int>{3, 4, 5, 6, 7} << "";
        QTest::newRow("past the end")
            << "lib/ten.dart" << 11 << QList<int>{} << "Line 11 is past the end of lib/ten.dart (10 lines).";
        QTest::newRow("empty file") << "lib/empty.dart" << 1 << QList<int>{}
                                    << "Line 1 is past the end of lib/empty.dart (0 lines).";
        QTest::newRow("missing") << "lib/gone.dart" << 1 << QList<int>{}
                                 << "Source file not found: lib/gone.dart";
        QTest::newRow("over 2 MB") << "lib/huge.dart" << 1 << QList<int>{}
                                   << "Source file is larger than 2 MB: lib/huge.dart";
        QTest::newRow("a folder") << "lib/folder.dart" << 1 << QList<int>{}
                                  << "Source file could not be read: lib/folder.dart";
        QTest::newRow("dot-dot")
            << "lib/../../outside/secret.dart" << 1 << QList<int>{}
            << "Not shown: lib/../../outside/secret.dart lies outside the project folder.";
        // The path ends at a file inside the project and is still refused: a dot-dot step is
        // enough, wherever it leads.
        QTest::newRow("dot-dot that stays inside")
            << "lib/../lib/ten.dart" << 1 << QList<int>{}
            << "Not shown: lib/../lib/ten.dart lies outside the project folder.";
        QTest::newRow("absolute") << work_.filePath("outside/secret.dart") << 1 << QList<int>{}
                                  << "Not shown: " + work_.filePath("outside/secret.dart") +
                                         " lies outside the project folder.";
        // Nothing in the path's text points outside; only following the link does. Hence "leads
        // outside" here and "lies outside" in the rows above.
        QTest::newRow("symbolic link out") << "lib/out.dart" << 1 << QList<int>{}
                                           << "Not shown: lib/out.dart leads outside the project folder.";
        QTest::newRow("linked folder out")
            << "lib/linked/secret.dart" << 1 << QList<int>{}
            << "Not shown: lib/linked/secret.dart leads outside the project folder.";
    }
    void excerpt() {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, message);
        const SourceExcerpt excerpt = readSourceExcerpt(project_.toStdString(), file.toStdString(), line, 3);
        QCOMPARE(QString::fromStdString(excerpt.message), message);
        QList<int> shown;
        for (const SourceExcerpt::Line& one : excerpt.lines) {
            shown << one.number;
            // Looks at the text as well as the message, so a result that refuses a file but still
            // carries its line fails with a clear reason.
            QVERIFY2(one.text != "the secret", "a file outside the project was read");
        }
        QCOMPARE(shown, numbers);
        if (!numbers.isEmpty()) {
            QCOMPARE(excerpt.markedLine, line);
            QCOMPARE(excerpt.column, std::optional<int>(3));
        }
    }

    void lineTexts() {
        const SourceExcerpt excerpt =
            readSourceExcerpt(project_.toStdString(), "lib/crlf.dart", 3, std::nullopt);
        QCOMPARE(excerpt.lines.size(), size_t(5));
        QCOMPARE(excerpt.lines[0].text, std::string("line 1"));
        QCOMPARE(excerpt.lines[2].text, std::string("line 3")); // no carriage return left
    }

    // The message must name the project folder as the cause, not the file, which is missing too.
    void missingProjectFolder() {
        const SourceExcerpt excerpt =
            readSourceExcerpt(work_.filePath("no_such_project").toStdString(), "lib/a.dart", 1, 1);
        QCOMPARE(QString::fromStdString(excerpt.message),
                 QStringLiteral("Not shown: the project folder cannot be read."));
    }

private:
    // Removes the folder and its content when the test object is destroyed.
    QTemporaryDir work_;
    QString project_;
};

QTEST_APPLESS_MAIN(TestSourceExcerpt)
#include "tst_extensions_source_excerpt.moc"
