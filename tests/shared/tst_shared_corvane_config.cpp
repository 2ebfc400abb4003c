/*
 * Feeds CorvaneConfig YAML text, environment variables and passwords, and checks either the loaded
 * record or the exact failure. For the table tests, a row's text is written to the config folder
 * of a temporary project, which init creates and cleanup removes, so no row sees the file of
 * another. A loaded record is flattened to named texts, of which a row compares just those it
 * lists; a failure is caught and compared by message and kind. Secrets appear in these texts only
 * as a note on where they came from.
 */
#include "shared/config_exception.h"
#include "shared/config_state_exception.h"
#include "shared/config_type_exception.h"
#include "shared/corvane_config.h"
#include "shared/corvane_env.h"
#include "shared/invalid_config_value_exception.h"
#include "shared/yaml_syntax_exception.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include <exception>

using namespace corvane;

namespace {

// Stands for "the run mode has no configuration file" in the data tables.
const QString kNoFile;
// Rows hand these in as passwords, but expected texts say only "from passwords", since
// secretSource does the comparing.
const char* const kDatabaseSecret = "db-secret-value";
const char* const kServiceSecret = "service-secret-value";

// Builds a map from NAME=value texts, for passwords as well as variables. Each text needs an
// equals sign. If a name comes twice, the later value wins.
EnvironmentMap toEnvironment(const QStringList& assignments) {
    EnvironmentMap environment;
    for (const QString& assignment : assignments) {
        // The first equals sign splits, so a value may contain more of them.
        // "CORVANE_WEB_SERVER_PUBLIC_HOST=" gives a variable that is present but empty, which is
        // not the same as absent.
        const qsizetype equals = assignment.indexOf('=');
        environment[assignment.left(equals).toStdString()] = assignment.mid(equals + 1).toStdString();
    }
    return environment;
}

// Gives name, port, public host, public port and public scheme, parted by single spaces. An empty
// host therefore leaves two spaces in a row, as in "web -1  0 https". The calls to arg are
// chained, so a value must not contain a marker such as %5, which a later call would fill.
QString describeServer(const std::optional<ServerConfig>& server) {
    if (!server) {
        return "none";
    }
    return QString("%1 %2 %3 %4 %5")
        .arg(QString::fromStdString(server->name))
        .arg(server->port)
        .arg(QString::fromStdString(server->publicHost))
        .arg(server->publicPort)
        .arg(QString::fromStdString(server->publicScheme));
}

QString flag(bool value) {
    return value ? "true" : "false";
}

// Says whether a secret is the one handed in, without ever showing it.
QString secretSource(const std::optional<std::string>& secret, const PasswordMap& passwords,
                     const char* name) {
    // The answer is "none" without a secret, "from passwords" if it equals the entry under that
    // name, and "other" if it differs or there is no such entry. A failing row thus prints a word,
    // not the secret.
    if (!secret) {
        return "none";
    }
    const auto expected = passwords.find(name);
    return expected != passwords.end() && expected->second == *secret ? "from passwords" : "other";
}

// Every field of a record as "field" -> text, so a table row names only the fields it is about.
QMap<QString, QString> describe(const CorvaneConfig& config, const PasswordMap& passwords) {
    QMap<QString, QString> fields;
    fields["api"] = describeServer(config.apiServer());
    fields["insights"] = describeServer(config.insightsServer());
    fields["web"] = describeServer(config.webServer());
    // Set first and overwritten if the section exists, so the field is in the map either way and
    // loads can always look it up.
    fields["database"] = "none";
    if (const auto& db = config.database()) {
        QString paths = "none";
        // Missing search paths and a list of paths are separate cases: the first prints "none",
        // the second a bracketed list.
        if (db->searchPaths) {
            QStringList items;
            for (const std::string& path : *db->searchPaths) {
                items << QString::fromStdString(path);
            }
            // The bar makes empty and trimmed items visible: a, b, an empty item and c print as
            // [a|b||c].
            paths = "[" + items.join('|') + "]";
        }
        fields["database"] =
            QString("%1 %2 %3 %4 ssl=%5 socket=%6 paths=%7 password %8")
                .arg(QString::fromStdString(db->host))
                .arg(db->port)
                .arg(QString::fromStdString(db->name), QString::fromStdString(db->user), flag(db->requireSsl),
                     flag(db->isUnixSocket), paths, secretSource(db->password, passwords, "database"));
    }
    fields["redis"] = "none";
    if (const auto& redis = config.redis()) {
        // A missing user prints as "none", so a row cannot tell it from a user of that name.
        fields["redis"] =
            QString("%1 %2 user=%3 ssl=%4 password %5")
                .arg(QString::fromStdString(redis->host))
                .arg(redis->port)
                .arg(redis->user ? QString::fromStdString(*redis->user) : "none", flag(redis->requireSsl),
                     secretSource(redis->password, passwords, "redis"));
    }
    fields["serviceSecret"] = secretSource(config.serviceSecret(), passwords, "serviceSecret");
    fields["sessionLogs"] =
        QString("persistent=%1 console=%2")
            .arg(flag(config.sessionLogs().persistentEnabled), flag(config.sessionLogs().consoleEnabled));
    const FutureCallConfig& futureCall = config.futureCall();
    // An empty optional means there is no limit and prints as "none"; the interval prints as its
    // bare tick count.
    fields["futureCall"] =
        QString("limit=%1 scan=%2")
            .arg(futureCall.concurrencyLimit ? QString::number(*futureCall.concurrencyLimit)
                                             : QString("none"))
            .arg(futureCall.scanInterval.count());
    fields["futureCallExecutionEnabled"] = flag(config.futureCallExecutionEnabled());
    fields["applyRepairMigration"] = flag(config.applyRepairMigration());
    return fields;
}

// The failure kind as the table names it; the most derived kind is tried first.
QString kindOf(const std::exception_ptr& failure) {
    // The type behind an exception_ptr can be examined only by throwing it again. ConfigException
    // must stay below the kinds derived from it, or it would catch them first. No row expects
    // "unexpected", so a foreign exception fails the comparison.
    try {
        std::rethrow_exception(failure);
    } catch (const YamlSyntaxException&) {
        return "syntax";
    } catch (const ConfigTypeException&) {
        return "type";
    } catch (const ConfigStateException&) {
        return "state";
    } catch (const InvalidConfigValueException&) {
        return "invalid value";
    } catch (const ConfigException&) {
        return "general";
    } catch (const std::exception&) {
        return "unexpected";
    }
}

// The text is copied into a QString before the handler ends, so the result does not depend on the
// exception's lifetime.
QString messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
}

// Holds all four keys a server section requires, so a row can spoil one and be sure what fails.
const QString kInsights = "insightsServer:\n"
                          "  port: 8081\n"
                          "  publicHost: localhost\n"
                          "  publicPort: 8081\n"
                          "  publicScheme: http\n";
// The keys a database needs, apart from the password, which comes from the password map. It ends
// inside the section: a line appended with two spaces adds a database key, one without indentation
// starts a new section.
const QString kDatabase = "database:\n"
                          "  host: db.local\n"
                          "  port: 5432\n"
                          "  name: shop\n"
                          "  user: postgres\n";

} // namespace

// The temporary directory lasts as long as the test object, while the config folder inside it is
// made anew for each test function and row.
class TestCorvaneConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds init and cleanup by name and runs them around each row, not as tests of their
    // own.
    void init();
    void cleanup();
    void loads_data();
    void loads();
    void fails_data();
    void fails();
    void reportsAvailableRunModes();
    void keepsPasswordsOutOfMessages();

private:
    void writeConfig(const QString& runMode, const QString& content);

    std::filesystem::path root() const { return project_.path().toStdString(); }

    // Deletes the directory with its contents when the test object is destroyed.
    QTemporaryDir project_;
};

void TestCorvaneConfig::init() {
    QVERIFY(project_.isValid());
    // writeConfig opens files in this folder but does not create it. If a check fails here, Qt
    // Test skips the test that would follow.
    QVERIFY(QDir(project_.path()).mkpath("config"));
}

void TestCorvaneConfig::cleanup() {
    // A development.yaml left behind would be loaded by the next kNoFile row, which expects
    // defaults.
    QDir(project_.path() + "/config").removeRecursively();
}

// An existing file of the same run mode is replaced, since opening for writing truncates it.
void TestCorvaneConfig::writeConfig(const QString& runMode, const QString& content) {
    // The destructor closes the file on return, which flushes it before the caller loads the
    // configuration.
    QFile file(project_.path() + "/config/" + runMode + ".yaml");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
}

void TestCorvaneConfig::loads_data() {
    QTest::addColumn<QString>("runMode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<QStringList>("expected"); // "field: text" for the fields the row is about

    // Lists every field that describe produces, so it pins all the defaults at once: an API server
    // on 8080, console logs on, at most one future call and a scan interval of 5000. Other rows
    // name only what differs.
    QTest::newRow("no file") << "development" << kNoFile << QStringList() << QStringList()
                             << QStringList{"api: api 8080 localhost 8080 http",
                                            "insights: none",
                                            "web: none",
                                            "database: none",
                                            "redis: none",
                                            "serviceSecret: none",
                                            "sessionLogs: persistent=false console=true",
                                            "futureCall: limit=1 scan=5000",
                                            "futureCallExecutionEnabled: true",
                                            "applyRepairMigration: false"};
    // Mixes one-line and indented sections in one file. The names api, insights and web are not in
    // the file; they follow from the section keys.
    QTest::newRow("all servers")
        << "development"
        << "apiServer: {port: 80, publicHost: a.example, publicPort: 443, publicScheme: "
           "https}\n" +
               kInsights + "webServer: {port: 82, publicHost: w, publicPort: 83, publicScheme: http}\n"
        << QStringList() << QStringList{"serviceSecret=" + QString(kServiceSecret)}
        << QStringList{"api: api 80 a.example 443 https", "insights: insights 8081 localhost 8081 http",
                       "web: web 82 w 83 http", "serviceSecret: from passwords"};
    // A section that is null and one that is an empty map both count as not given. The API server
    // then falls back to its default instead of failing for missing keys.
    QTest::newRow("empty sections are missing")
        << "development"
        << "apiServer:\ninsightsServer: {}\ndatabase:\nsessionLogs:\nfutureCall: {}\n"
        << QStringList() << QStringList()
        << QStringList{"api: api 8080 localhost 8080 http", "insights: none", "database: none",
                       "sessionLogs: persistent=false console=true", "futureCall: limit=1 scan=5000"};
    // Port 8081 and scheme http stay from the file while host and public port come from variables.
    // The leading plus is accepted: +443 is read as 443.
    QTest::newRow("a variable overrides only its own key")
        << "development" << kInsights
        << QStringList{"CORVANE_INSIGHTS_SERVER_PUBLIC_HOST=insights.example",
                       "CORVANE_INSIGHTS_SERVER_PUBLIC_PORT=+443"}
        << QStringList()
        << QStringList{"insights: insights 8081 insights.example 443 http",
                       "api: api 8080 localhost 8080 http"};
    // Four variables supply all the required keys, so no file is needed. An empty host counts as
    // given, and ports are not checked for range: -1 and 0 pass.
    QTest::newRow("variables create a section")
        << "development" << kNoFile
        << QStringList{"CORVANE_WEB_SERVER_PORT=-1",
                       "CORVANE_WEB_SERVER_PUBLIC_HOST=", "CORVANE_WEB_SERVER_PUBLIC_PORT=0",
                       "CORVANE_WEB_SERVER_PUBLIC_SCHEME=https"}
        << QStringList() << QStringList{"web: web -1  0 https", "insights: none"};
    // The search path text is split at commas and each item trimmed, but empty items stay: "a,
    // b,,c " gives four. Without a sessionLogs section, a database turns persistent logs on, and
    // development keeps the console on too.
    QTest::newRow("database with its password")
        << "development" << kDatabase + "  requireSsl: true\n  searchPaths: \"a, b,,c \"\n"
        << QStringList() << QStringList{"database=" + QString(kDatabaseSecret)}
        << QStringList{
               "database: db.local 5432 shop postgres ssl=true socket=false paths=[a|b||c] password from "
               "passwords",
               "sessionLogs: persistent=true console=true"};
    // Flags without a variable take their default, here ssl=false, and a single search path still
    // gives a list.
    QTest::newRow("database from variables")
        << "development" << kNoFile
        << QStringList{"CORVANE_DATABASE_HOST=h",
                       "CORVANE_DATABASE_PORT=1",
                       "CORVANE_DATABASE_NAME=n",
                       "CORVANE_DATABASE_USER=u",
                       "CORVANE_DATABASE_IS_UNIX_SOCKET=true",
                       "CORVANE_DATABASE_SEARCH_PATHS=public"}
        << QStringList{"database=x"}
        << QStringList{"database: h 1 n u ssl=false socket=true paths=[public] password from passwords"};
    // The file leaves out requireSsl and a variable adds it, so one section can be put together
    // from both sources.
    QTest::newRow("redis with user and password")
        << "development"
        << "redis: {host: r, port: 6379, enabled: true, user: default}\n"
        << QStringList{"CORVANE_REDIS_REQUIRE_SSL=true"} << QStringList{"redis=r-secret"}
        << QStringList{"redis: r 6379 user=default ssl=true password from passwords"};
    // The tilde is YAML null and here means no user. A missing password is accepted for redis,
    // while a database without one is refused.
    QTest::newRow("redis without password")
        << "development"
        << "redis: {host: r, port: 1, user: ~}\n"
        << QStringList() << QStringList() << QStringList{"redis: r 1 user=none ssl=false password none"};
    // Outside development a database moves the logs from the console to storage; the next row
    // shows that without a database the console stays on.
    QTest::newRow("session logs default, staging with database")
        << "staging" << kDatabase << QStringList() << QStringList{"database=x"}
        << QStringList{"sessionLogs: persistent=true console=false"};
    QTest::newRow("session logs default, staging without database")
        << "staging" << kNoFile << QStringList() << QStringList()
        << QStringList{"sessionLogs: persistent=false console=true"};
    // Once the section is given, a flag it leaves out is false. The format is not part of the
    // description, so the row shows just that both texts are accepted.
    QTest::newRow("session logs given")
        << "production"
        << "sessionLogs:\n  consoleLogFormat: json\n  consoleEnabled: true\n"
        << QStringList{"CORVANE_SESSION_CONSOLE_LOG_FORMAT=text"} << QStringList()
        << QStringList{"sessionLogs: persistent=false console=true"};
    // In development a database alone gives console=true; here the section is given without
    // consoleEnabled, so it is false.
    QTest::newRow("persistent session logs with database")
        << "development" << kDatabase + "sessionLogs: {persistentEnabled: true}\n"
        << QStringList() << QStringList{"database=x"}
        << QStringList{"sessionLogs: persistent=true console=false"};
    QTest::newRow("future call limit 0 means no limit")
        << "development"
        << "futureCall: {concurrencyLimit: 0, scanInterval: 250}\n"
        << QStringList() << QStringList() << QStringList{"futureCall: limit=none scan=250"};
    // A key with an empty value means no limit, just like 0. Leaving the key out is different and
    // gives the default of 1.
    QTest::newRow("future call limit empty")
        << "development"
        << "futureCall: {concurrencyLimit: }\n"
        << QStringList() << QStringList() << QStringList{"futureCall: limit=none scan=5000"};
    QTest::newRow("future call limit kept")
        << "development"
        << "futureCall: {concurrencyLimit: 4}\n"
        << QStringList() << QStringList() << QStringList{"futureCall: limit=4 scan=5000"};
    // Setting one key by variable does not disturb the others: the limit keeps its default.
    QTest::newRow("future call from a variable")
        << "development" << kNoFile << QStringList{"CORVANE_FUTURE_CALL_SCAN_INTERVAL=100"} << QStringList()
        << QStringList{"futureCall: limit=1 scan=100"};
    // Only the repair flag is visible in the result. The other values are checked by load not
    // throwing, among them a quoted "true" for a migration flag.
    QTest::newRow("valid role, logging and migrations")
        << "development"
        << "role: maintenance\nlogging: verbose\napplyMigrations: \"true\"\napplyRepairMigration: "
           "true\n"
        << QStringList{"CORVANE_SERVER_ROLE=serverless"} << QStringList()
        << QStringList{"applyRepairMigration: true"};
    // The variable wins by being present, not by being true: false in the environment beats true
    // in the file.
    QTest::newRow("repair migration from a variable")
        << "development"
        << "applyRepairMigration: true\n"
        << QStringList{"CORVANE_APPLY_REPAIR_MIGRATION=false"} << QStringList()
        << QStringList{"applyRepairMigration: false"};
    QTest::newRow("repair migration as text")
        << "development"
        << "applyRepairMigration: 'true'\n"
        << QStringList() << QStringList() << QStringList{"applyRepairMigration: true"};
    // A variable replaces the file's value, and a text that does not parse falls back to the default.
    QTest::newRow("fallbacks of unparsable texts")
        << "development"
        << "maxRequestSize: 1.5\nfutureCallExecutionEnabled: false\n"
        << QStringList{"CORVANE_MAX_REQUEST_SIZE=big", "CORVANE_FUTURE_CALL_EXECUTION_ENABLED=no"}
        << QStringList() << QStringList{"futureCallExecutionEnabled: true"};
    // Quoted values are texts in YAML, yet these two keys parse them. Others, such as
    // persistentEnabled and concurrencyLimit, refuse a text with a type failure.
    QTest::newRow("texts in the file are parsed")
        << "development"
        << "maxRequestSize: '1024'\nfutureCallExecutionEnabled: 'false'\n"
        << QStringList() << QStringList() << QStringList{"futureCallExecutionEnabled: false"};
    QTest::newRow("execution disabled by a variable")
        << "development" << kNoFile << QStringList{"CORVANE_FUTURE_CALL_EXECUTION_ENABLED=false"}
        << QStringList() << QStringList{"futureCallExecutionEnabled: false"};
}

void TestCorvaneConfig::loads() {
    QFETCH(QString, runMode);
    QFETCH(QString, file);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, passwords);
    QFETCH(QStringList, expected);

    if (!file.isNull()) {
        writeConfig(runMode, file);
    }
    // One map serves both load and describe, so secretSource compares against exactly what load
    // was given.
    const PasswordMap passwordMap = toEnvironment(passwords);
    const QMap<QString, QString> actual =
        describe(CorvaneConfig::load(root(), runMode.toStdString(), passwordMap, toEnvironment(environment)),
                 passwordMap);
    for (const QString& line : expected) {
        // The first colon with a space ends the field name, so the text after it may hold further
        // colons.
        const qsizetype colon = line.indexOf(": ");
        const QString field = line.left(colon);
        // A misspelled field stops here. Without this check, the lookup below would give an empty
        // text and a misleading difference.
        QVERIFY2(actual.contains(field), qPrintable(field));
        // The field name is put back in front so that a failed comparison shows which field it
        // concerns.
        QCOMPARE(field + ": " + actual[field], line);
    }
}

void TestCorvaneConfig::fails_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    // Three of the four required keys; publicScheme is the one left out.
    const QString insightsWithout = "insightsServer: {port: 1, publicHost: h, publicPort: 2}\n";
    // The whole text has to be a number; the leading 80 is not taken on its own. The message names
    // the variable, not the YAML key.
    QTest::newRow("variable that is no integer")
        << kInsights << QStringList{"CORVANE_INSIGHTS_SERVER_PORT=80a"} << QStringList() << "general"
        << "Invalid value (80a) for CORVANE_INSIGHTS_SERVER_PORT.";
    // Booleans from the environment are case-sensitive. The bad variable is reported although the
    // database section also lacks its required keys.
    QTest::newRow("variable that is no boolean")
        << kNoFile << QStringList{"CORVANE_DATABASE_REQUIRE_SSL=TRUE"} << QStringList() << "general"
        << "Invalid value (TRUE) for CORVANE_DATABASE_REQUIRE_SSL.";
    QTest::newRow("server section missing a required key")
        << insightsWithout << QStringList() << QStringList() << "general"
        << "insightsServer is missing required configuration for publicScheme.";
    // A single variable is enough to make the section exist, and then every required key is
    // demanded. Of the three missing ones, port is reported.
    QTest::newRow("server section made by a variable, missing a key")
        << kNoFile << QStringList{"CORVANE_INSIGHTS_SERVER_PUBLIC_HOST=h"} << QStringList() << "general"
        << "insightsServer is missing required configuration for port.";
    // replace is case-sensitive, so it changes the port line and leaves publicPort alone. The
    // quotes make the value a text, which a required integer in the file does not accept.
    QTest::newRow("quoted number where an integer belongs")
        << QString(kInsights).replace("port: 8081", "port: \"8081\"") << QStringList() << QStringList()
        << "general"
        << "insightsServer configuration has invalid type for port. Expected int, "
           "got String.";
    // Keeps host and port, cuts the section before its name line and adds a numeric name. A
    // password is supplied so that its absence cannot be the failure.
    QTest::newRow("number where a text belongs")
        << kDatabase.left(kDatabase.indexOf("  name")) + "  name: 7\n  user: u\n"
        << QStringList() << QStringList{"database=x"} << "general"
        << "database configuration has invalid type for name. Expected String, "
           "got int.";
    // An empty value inside a given section is a Null of the wrong type, unlike an empty section,
    // which counts as not given.
    QTest::newRow("empty value where an integer belongs")
        << "apiServer: {port: , publicHost: h, publicPort: 1, publicScheme: http}\n"
        << QStringList() << QStringList() << "general"
        << "apiServer configuration has invalid type for port. Expected int, got Null.";
    QTest::newRow("unknown role from a variable")
        << kNoFile << QStringList{"CORVANE_SERVER_ROLE=Monolith"} << QStringList() << "invalid value"
        << "Invalid CORVANE_SERVER_ROLE from environment variable: Monolith. Valid values are: "
           "monolith, serverless, maintenance";
    // The valid mode in the file does not help: the variable takes its place and is checked alone.
    QTest::newRow("unknown logging mode from a variable")
        << "logging: verbose\n"
        << QStringList{"CORVANE_LOGGING_MODE=debug"} << QStringList() << "invalid value"
        << "Invalid CORVANE_LOGGING_MODE from environment variable: debug. Valid values "
           "are: normal, verbose";
    // For the file the message names the key and says "from configuration"; for a variable it
    // names the variable. The tests fix both wordings.
    QTest::newRow("unknown role in the file")
        << "role: leader\n"
        << QStringList() << QStringList() << "invalid value"
        << "Invalid role from configuration: leader. Valid values are: monolith, serverless, "
           "maintenance";
    // A number here is an invalid value and not a type failure, and its text goes into the
    // message.
    QTest::newRow("unknown logging mode in the file")
        << "logging: 3\n"
        << QStringList() << QStringList() << "invalid value"
        << "Invalid logging from configuration: 3. Valid values are: normal, verbose";
    QTest::newRow("migration flag from a variable that is no boolean")
        << kNoFile << QStringList{"CORVANE_APPLY_MIGRATIONS=yes"} << QStringList() << "invalid value"
        << "Invalid CORVANE_APPLY_MIGRATIONS from environment variable: yes. Valid values are: "
           "true, false";
    QTest::newRow("repair migration flag from a variable that is no boolean")
        << kNoFile << QStringList{"CORVANE_APPLY_REPAIR_MIGRATION=1"} << QStringList() << "invalid value"
        << "Invalid CORVANE_APPLY_REPAIR_MIGRATION from environment variable: 1. Valid "
           "values are: true, false";
    // The migration flags treat a wrong type as an invalid value, while database.requireSsl and
    // similar flags report a type failure. The kind column keeps the two apart.
    QTest::newRow("migration flag in the file that is no boolean")
        << "applyMigrations: 1\n"
        << QStringList() << QStringList() << "invalid value"
        << "Invalid applyMigrations from configuration: 1. Valid values are: true, false";
    // The quotes make True a text, and only lower case is accepted in texts.
    QTest::newRow("repair migration flag in the file that is no boolean")
        << "applyRepairMigration: \"True\"\n"
        << QStringList() << QStringList() << "invalid value"
        << "Invalid applyRepairMigration from configuration: True. Valid values are: true, "
           "false";
    // The message for the log format does not say where the value came from, so this row and the
    // next share its wording.
    QTest::newRow("unknown console log format in the file")
        << "sessionLogs: {consoleLogFormat: xml}\n"
        << QStringList() << QStringList() << "invalid value"
        << "Invalid console log format: \"xml\". Valid values are: json, text";
    QTest::newRow("unknown console log format from a variable")
        << kNoFile << QStringList{"CORVANE_SESSION_CONSOLE_LOG_FORMAT=JSON"} << QStringList()
        << "invalid value"
        << "Invalid console log format: \"JSON\". Valid values are: json, text";
    // The password map is not empty but holds only the redis entry, so another service's password
    // must not satisfy the database.
    QTest::newRow("missing database password")
        << kDatabase << QStringList() << QStringList{"redis=r"} << "general"
        << "Missing database password.";
    QTest::newRow("persistent logs without database")
        << "sessionLogs: {persistentEnabled: true}\n"
        << QStringList() << QStringList() << "state"
        << "The `persistentEnabled` setting was enabled in the configuration, but this project was created "
           "without database support. Persistent logging is only available when the database is enabled.";
    // Two things are wrong, an unknown role and a missing publicScheme. The row fixes the order of
    // the checks: the role is reported.
    QTest::newRow("first failure wins")
        << insightsWithout << QStringList{"CORVANE_SERVER_ROLE=x"} << QStringList() << "invalid value"
        << "Invalid CORVANE_SERVER_ROLE from environment variable: x. Valid values "
           "are: monolith, serverless, maintenance";

    // Adds a row of kind "type" without variables. The database password is always there, so rows
    // with a database reach the type check. Cells must follow the column order: file, environment,
    // passwords, kind, message.
    const auto typeRow = [](const char* name, const QString& file, const QString& message) {
        QTest::newRow(name) << file << QStringList() << QStringList{"database=x"} << "type" << message;
    };
    // The message shows the path relative to the project, so the expected text does not depend on
    // the temporary directory.
    typeRow("top level is a list", "- a\n- b\n",
            "Invalid type for config/development.yaml. Expected Map, got List.");
    // An empty file is a Null document and is refused, whereas a file that does not exist gives
    // the defaults.
    typeRow("empty file", "", "Invalid type for config/development.yaml. Expected Map, got Null.");
    typeRow("section is a list", "database: [a]\n", "Invalid type for database. Expected Map, got List.");
    typeRow("section is a text", "futureCall: soon\n",
            "Invalid type for futureCall. Expected Map, got String.");
    typeRow("requireSsl", kDatabase + "  requireSsl: 'yes'\n",
            "Invalid type for database.requireSsl. Expected bool, got String.");
    typeRow("isUnixSocket", kDatabase + "  isUnixSocket: 1\n",
            "Invalid type for database.isUnixSocket. Expected bool, got int.");
    typeRow("searchPaths", kDatabase + "  searchPaths: [a, b]\n",
            "Invalid type for database.searchPaths. Expected String, got List.");
    typeRow("redis enabled", "redis: {host: r, port: 1, enabled: 1}\n",
            "Invalid type for redis.enabled. Expected bool, got int.");
    typeRow("redis user", "redis: {host: r, port: 1, user: 5}\n",
            "Invalid type for redis.user. Expected String, got int.");
    typeRow("persistentEnabled", "sessionLogs: {persistentEnabled: 'true'}\n",
            "Invalid type for sessionLogs.persistentEnabled. Expected bool, got String.");
    // 1.0 is reported as double, and the whole 1 in the rows above as int: the spelling decides.
    typeRow("consoleEnabled", "sessionLogs: {consoleEnabled: 1.0}\n",
            "Invalid type for sessionLogs.consoleEnabled. Expected bool, got double.");
    typeRow("consoleLogFormat", "sessionLogs: {consoleLogFormat: 1}\n",
            "Invalid type for sessionLogs.consoleLogFormat. Expected String, got int.");
    typeRow("concurrencyLimit", "futureCall: {concurrencyLimit: '2'}\n",
            "Invalid type for futureCall.concurrencyLimit. Expected int, got String.");
    typeRow("scanInterval", "futureCall: {scanInterval: 1.5}\n",
            "Invalid type for futureCall.scanInterval. Expected int, got double.");
    // A quoted number is parsed for this key, but a boolean is neither number nor text and fails.
    typeRow("maxRequestSize", "maxRequestSize: true\n",
            "Invalid type for maxRequestSize. Expected int, got bool.");
    typeRow("futureCallExecutionEnabled", "futureCallExecutionEnabled: 0\n",
            "Invalid type for futureCallExecutionEnabled. Expected bool, got int.");

    QTest::newRow("syntax error")
        << "insightsServer:\n  port: 8081\n publicHost: x\n"
        << QStringList() << QStringList() << "syntax"
        << "Error in config/development.yaml at line 3, column 2: end of map not found";
}

void TestCorvaneConfig::fails() {
    QFETCH(QString, file);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, passwords);
    QFETCH(QString, kind);
    QFETCH(QString, message);

    // Tests for null, not for empty: kNoFile is a null QString, while the "empty file" row holds
    // an empty one that must still be written.
    if (!file.isNull()) {
        // The run mode is fixed because the expected messages contain config/development.yaml.
        writeConfig("development", file);
    }
    std::exception_ptr failure;
    try {
        (void)CorvaneConfig::load(root(), "development", toEnvironment(passwords),
                                  toEnvironment(environment));
    } catch (...) {
        // Keeps the exception alive after the handler, so its message and its kind can be examined
        // separately.
        failure = std::current_exception();
    }
    // Must come before the two comparisons: rethrowing a null exception_ptr is undefined
    // behaviour.
    QVERIFY2(failure != nullptr, "the configuration was accepted");
    // The message goes first because a wrong one tells more about the cause than a wrong kind.
    QCOMPARE(messageOf(failure), message);
    QCOMPARE(kindOf(failure), kind);
}

void TestCorvaneConfig::reportsAvailableRunModes() {
    // An empty map is enough, since the file only has to exist for this test.
    writeConfig("staging", "{}\n");
    QVERIFY(CorvaneConfig::isConfigAvailable(root(), "staging"));
    QVERIFY(!CorvaneConfig::isConfigAvailable(root(), "production"));
    // The path takes no root and is relative to the project, the form that error messages use as
    // well.
    QCOMPARE(QString::fromStdString(CorvaneConfig::configFilePath("staging").string()),
             QString("config/staging.yaml"));
}

// Every failure is built with secrets at hand: none of them may leak into a message.
void TestCorvaneConfig::keepsPasswordsOutOfMessages() {
    // A text distinctive enough not to occur in a message by chance, so finding it means a secret
    // got through.
    const std::string canary = "canary-9f2c7d";
    const PasswordMap passwords{{"database", canary}, {"serviceSecret", canary}, {"redis", canary}};
    // The failing files differ in where they stop: a bad flag, a bad log format, a missing key, a
    // wrong type and persistent logs without a database. The last one uses the first six
    // characters of the secret as user name and loads.
    const QStringList files{
        kDatabase + "  requireSsl: maybe\n",
        kDatabase + "sessionLogs: {consoleLogFormat: x}\n",
        "redis: {host: r}\n",
        "redis: {host: r, port: 1, requireSsl: 1}\n",
        "sessionLogs: {persistentEnabled: true}\n",
        "database: {host: h, port: 1, name: n, user: " + QString::fromStdString(canary.substr(0, 6)) + "}\n"};
    // Counts the exceptions because the leak check runs only inside the handler; a file that
    // loaded by surprise would otherwise pass unnoticed.
    int failures = 0;
    for (const QString& file : files) {
        try {
            (void)CorvaneConfig::loadFromMap("development", passwords, YamlValue::parse(file.toStdString()),
                                             EnvironmentMap{{"CORVANE_DATABASE_PASSWORD", canary}});
        } catch (const std::exception& error) {
            ++failures;
            // The failure text is fixed, so the message that contains the secret is not printed in
            // turn.
            QVERIFY2(std::string(error.what()).find(canary) == std::string::npos, "a password leaked");
        }
    }
    // With six files, five must have thrown.
    QCOMPARE(failures, files.size() - 1); // the last file is valid
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCorvaneConfig)
#include "tst_shared_corvane_config.moc"
