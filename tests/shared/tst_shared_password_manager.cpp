/*
 * Checks how PasswordManager merges config/passwords.yaml with CORVANE_ variables for the run mode
 * "development", and how it reports bad sections. Table rows hold the file's content, the
 * variables as NAME=value strings, and the expected result or message. Qt Test calls init before
 * and cleanup after each row, so a row starts with an empty config folder and writes its own file
 * below the shared temporary root. Comparisons of loaded passwords print names only, which keeps
 * values out of test logs.
 */
#include "shared/config_state_exception.h"
#include "shared/config_type_exception.h"
#include "shared/password_manager.h"
#include "shared/process_environment.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace corvane;

namespace {

// Stands for "there is no password file" in the data tables.
const QString kNoFile;

// Splits at the first '=', so "a=b=c" gives the name a and the value "b=c". A name listed twice
// keeps its last value. An entry needs a '=': without one, left(-1) and mid(0) would both return
// the whole text.
std::map<std::string, std::string> toMap(const QStringList& assignments) {
    std::map<std::string, std::string> map;
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf('=');
        map[assignment.left(equals).toStdString()] = assignment.mid(equals + 1).toStdString();
    }
    return map;
}

QStringList namesOf(const PasswordMap& passwords) {
    QStringList names;
    for (const auto& entry : passwords) {
        names << QString::fromStdString(entry.first);
    }
    return names;
}

// Both used sections define database, so a result shows which one won. The number is quoted
// because a plain one is rejected as a password. "broken: 5" and the list under "other" would be
// errors in a section that is used; here they prove that unused sections are not checked.
const QString kSections = "shared:\n"
                          "  database: shared-db\n"
                          "  serviceSecret: shared-secret\n"
                          "development:\n"
                          "  database: dev-db\n"
                          "  number: '123'\n"
                          "staging:\n"
                          "  database: staging-db\n"
                          "  broken: 5\n"
                          "other: [ignored]\n";

} // namespace

class TestPasswordManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void loads_data();
    void loads();
    void fails_data();
    void fails();
    void unreadableFileCountsAsNone();
    void keepsPasswordsOutOfMessages();
    void readsTheProcessEnvironment();

private:
    void writePasswords(const QString& content);

    std::filesystem::path root() const { return project_.path().toStdString(); }

    // Lives as long as the test object, so all rows share one root and only its config folder is
    // reset between them.
    QTemporaryDir project_;
};

// A failed check here makes Qt Test skip the test function for that row, so no test runs without
// its config folder.
void TestPasswordManager::init() {
    QVERIFY(project_.isValid());
    QVERIFY(QDir(project_.path()).mkpath("config"));
}

// Without this, a password file from one row would still be there for the next row that expects
// none.
void TestPasswordManager::cleanup() {
    QDir(project_.path() + "/config").removeRecursively();
}

// WriteOnly truncates, so a second call within one test replaces the content. The file is flushed
// and closed when the QFile goes out of scope, before the caller loads it. A failed QVERIFY
// returns from this helper only; the caller runs on, though the test is already marked as failed.
void TestPasswordManager::writePasswords(const QString& content) {
    QFile file(project_.path() + "/config/passwords.yaml");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
}

void TestPasswordManager::loads_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("expected"); // the whole result as name=password

    QTest::newRow("nothing") << kNoFile << QStringList() << QStringList();
    QTest::newRow("run mode over shared, other modes ignored")
        << kSections << QStringList()
        << QStringList{"database=dev-db", "number=123", "serviceSecret=shared-secret"};
    // CORVANE_SERVICE_SECRET replaces shared-secret, while the HOST variable adds no entry and
    // leaves database at dev-db.
    QTest::newRow("named variable over both sections")
        << kSections
        << QStringList{"CORVANE_SERVICE_SECRET=env-secret", "CORVANE_DATABASE_HOST=not-a-password"}
        << QStringList{"database=dev-db", "number=123", "serviceSecret=env-secret"};
    QTest::newRow("user-defined over named")
        << kSections
        << QStringList{"CORVANE_DATABASE_PASSWORD=named", "CORVANE_PASSWORD_database=user-defined"}
        << QStringList{"database=user-defined", "number=123", "serviceSecret=shared-secret"};
    // The part after CORVANE_PASSWORD_ becomes the name with its case kept, as in MyKey. An empty
    // name is dropped, and the prefix counts only at the start of the variable, so
    // X_CORVANE_PASSWORD_a is ignored.
    QTest::newRow("variables alone") << kNoFile
                                     << QStringList{"CORVANE_REDIS_PASSWORD=r", "CORVANE_PASSWORD_MyKey=k",
                                                    "CORVANE_PASSWORD_=none", "X_CORVANE_PASSWORD_a=none"}
                                     << QStringList{"MyKey=k", "redis=r"};
    QTest::newRow("list at the top level counts as no file")
        << "- shared\n- development\n"
        << QStringList{"CORVANE_SERVICE_SECRET=s"} << QStringList{"serviceSecret=s"};
    // The valid shared section before the error is dropped too: there is no partial result.
    QTest::newRow("syntax error counts as no file") << "shared:\n  database: x\n bad: [\n"
                                                    << QStringList() << QStringList();
    QTest::newRow("empty file counts as no file") << "" << QStringList() << QStringList();
    // A section without a value and an empty map both mean "no entries", unlike a text or a list,
    // which raise a type error in fails_data.
    QTest::newRow("empty sections") << "shared:\ndevelopment: {}\n" << QStringList() << QStringList();
}

void TestPasswordManager::loads() {
    QFETCH(QString, file);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expected);

    // Tests for null rather than empty, so that a row with empty content still creates a file of
    // zero bytes.
    if (!file.isNull()) {
        writePasswords(file);
    }
    PasswordMap actual;
    try {
        actual = PasswordManager("development").loadPasswords(root(), toMap(environment));
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    const PasswordMap wanted = toMap(expected);
    // Names may be shown on a failure; the passwords are only compared.
    QCOMPARE(namesOf(actual), namesOf(wanted));
    // The names were found equal above, so actual[name] finds an existing entry here and does not
    // insert an empty one.
    for (const auto& [name, password] : wanted) {
        QVERIFY2(actual[name] == password, name.c_str());
    }
}

void TestPasswordManager::fails_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty value") << "shared:\n  database:\n  redis: r\n"
                                 << "state"
                                 << "Invalid password entries in shared: database";
    // The entry 5 is listed for its name, as its value y is a valid text; a and c are listed for
    // their values. The message follows the order of the file and leaves out the valid b.
    QTest::newRow("numbers, lists and a number as name")
        << "shared: {ok: fine}\ndevelopment: {a: 1, b: ok, c: [x], 5: y}\n"
        << "state"
        << "Invalid password entries in development: a, c, 5";
    QTest::newRow("shared fails before the run mode") << "shared: {x: 1.5}\ndevelopment: {y: true}\n"
                                                      << "state"
                                                      << "Invalid password entries in shared: x";
    QTest::newRow("section is a list")
        << "development: [a]\n"
        << "type"
        << "Invalid type for password section development. Expected Map, got List.";
    QTest::newRow("section is a text")
        << "shared: text\n"
        << "type"
        << "Invalid type for password section shared. Expected Map, got String.";
}

void TestPasswordManager::fails() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, message);

    // The valid CORVANE_SERVICE_SECRET passed below must not hide the error in the file.
    writePasswords(file);
    try {
        (void)PasswordManager("development")
            .loadPasswords(root(), EnvironmentMap{{"CORVANE_SERVICE_SECRET", "s"}});
        QFAIL("the password file was accepted");
    } catch (const ConfigStateException& error) {
        // Comparing the kind first makes the right message in the wrong exception class fail as
        // well.
        QCOMPARE(QString("state"), kind);
        QCOMPARE(QString::fromStdString(error.what()), message);
    } catch (const ConfigTypeException& error) {
        QCOMPARE(QString("type"), kind);
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
}

void TestPasswordManager::unreadableFileCountsAsNone() {
    QVERIFY(QDir(project_.path()).mkpath("config/passwords.yaml")); // a directory where the file belongs
    const PasswordMap passwords =
        PasswordManager("development").loadPasswords(root(), EnvironmentMap{{"CORVANE_PASSWORD_x", "y"}});
    QCOMPARE(namesOf(passwords), QStringList{"x"});
}

// A secret sits next to every offending entry; the messages name entries and sections only.
void TestPasswordManager::keepsPasswordsOutOfMessages() {
    const QString canary = "canary-4b1e0a";
    const QStringList files{
        "shared: {database: " + canary + ", broken: 7}\n",
        "shared: {serviceSecret: " + canary + "}\ndevelopment: {redis: [" + canary + "]}\n",
        "development: " + canary + "\n",
        "shared:\n  - " + canary + "\n",
    };
    // The four files put the canary beside a bad entry, inside a bad value, in place of a section,
    // and in a list used as a section. The environment carries it too.
    for (const QString& file : files) {
        writePasswords(file);
        try {
            (void)PasswordManager("development")
                .loadPasswords(root(), EnvironmentMap{{"CORVANE_DATABASE_PASSWORD", canary.toStdString()}});
            // Prints only the text before the first colon, which is the section name, so the
            // canary stays out of this message as well.
            QFAIL(qPrintable("accepted: " + file.left(file.indexOf(':'))));
        } catch (const std::exception& error) {
            QVERIFY2(!QString::fromStdString(error.what()).contains(canary), "a password leaked");
        }
    }
}

// Production callers hand the real environment in; it only reads, never changes it.
void TestPasswordManager::readsTheProcessEnvironment() {
    const EnvironmentMap environment = readProcessEnvironment();
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    // With no names the loop below would check nothing and the test would pass without proof.
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
        const auto found = environment.find(name.toStdString());
        QVERIFY2(found != environment.end(), qPrintable(name));
        // A plain comparison in QVERIFY2 prints just the variable's name on failure; QCOMPARE
        // would print both values, which may be secrets.
        QVERIFY2(QString::fromStdString(found->second) == qEnvironmentVariable(name.toUtf8().constData()),
                 qPrintable(name));
    }
    // Each system name was found above, so equal sizes rule out extra entries.
    QCOMPARE(environment.size(), std::size_t(names.size()));
}

QTEST_GUILESS_MAIN(TestPasswordManager)
#include "tst_shared_password_manager.moc"
