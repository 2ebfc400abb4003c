/*
 * Builds a CorvaneConfig from a run mode's YAML file, the environment variables and the passwords.
 * load turns the file into a YAML map, an empty one when the file is missing, and hands it to
 * loadFromMap, which reads one setting after another through the helpers here. Sections go through
 * ConfigSection, which lays variables over keys; top-level settings look up the variable first and
 * the key second. The check of session logs against the database comes last, when both are known.
 */
#include "shared/corvane_config.h"

#include "shared/config_exception.h"
#include "shared/config_section.h"
#include "shared/config_state_exception.h"
#include "shared/config_type_exception.h"
#include "shared/console_log_format.h"
#include "shared/corvane_env.h"
#include "shared/corvane_logging_mode.h"
#include "shared/corvane_role.h"
#include "shared/invalid_config_value_exception.h"
#include "shared/text_file.h"

#include <array>
#include <utility>

namespace corvane {

namespace {

// 512 * 1024. It serves readWithFallback both as the fallback and, through its integer kind, as
// the type the setting must have.
constexpr std::int64_t kDefaultMaxRequestSize = 524288;
constexpr std::int64_t kDefaultApiPort = 8080;
constexpr const char* kLoopbackHost = "localhost";
constexpr std::int64_t kDefaultScanIntervalMs = 5000;

// Returns a pointer into environment, or nullptr when the variable is not set; the map must
// outlive it. A variable set to an empty text still counts as set.
const std::string* variable(const EnvironmentMap& environment, CorvaneEnv member) {
    const auto found = environment.find(std::string(envVariable(member)));
    return found == environment.end() ? nullptr : &found->second;
}

// A top-level value of the file; an empty one counts as absent.
const YamlValue* topLevel(const YamlValue& config, CorvaneEnv member) {
    // Folding null into absent here spares the callers a second test.
    const YamlValue* value = config.find(envKey(member));
    return value == nullptr || value->isNull() ? nullptr : value;
}

// Builds the list of valid values for error messages: "json" and "text" become "json, text", since
// the separator is added only once joined holds something.
template <std::size_t N> std::string joinNames(const std::array<std::string_view, N>& names) {
    std::string joined;
    for (std::string_view name : names) {
        joined += (joined.empty() ? "" : ", ") + std::string(name);
    }
    return joined;
}

// Compares whole texts exactly, so "JSON" is not found among "json" and "text".
template <std::size_t N> bool isMember(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::string_view name : names) {
        if (name == text) {
            return true;
        }
    }
    return false;
}

// Role and logging mode: the variable, else the key, must name a member exactly (case counts).
template <std::size_t N>
void checkMember(const YamlValue& config, const EnvironmentMap& environment, CorvaneEnv member,
                 const std::array<std::string_view, N>& names) {
    // A set variable settles the matter: if it names a member, the key in the file is not looked
    // at, even when that key is invalid.
    if (const std::string* text = variable(environment, member)) {
        if (!isMember(names, *text)) {
            throw InvalidConfigValueException("Invalid " + std::string(envVariable(member)) +
                                              " from environment variable: " + *text +
                                              ". Valid values are: " + joinNames(names));
        }
        return;
    }
    // The value is compared through toText without a check of its kind, so one of another kind
    // that names no member fails with the list of valid names.
    if (const YamlValue* value = topLevel(config, member);
        value != nullptr && !isMember(names, value->toText())) {
        throw InvalidConfigValueException("Invalid " + std::string(envKey(member)) + " from configuration: " +
                                          value->toText() + ". Valid values are: " + joinNames(names));
    }
}

// The migration flags: "true" or "false" from the variable, else a boolean or either text from the key.
bool readMigrationFlag(const YamlValue& config, const EnvironmentMap& environment, CorvaneEnv member) {
    // "TRUE", "1" and an empty text all throw here, because a variable that is set does not fall
    // through to the key.
    if (const std::string* text = variable(environment, member)) {
        if (*text != "true" && *text != "false") {
            throw InvalidConfigValueException("Invalid " + std::string(envVariable(member)) +
                                              " from environment variable: " + *text +
                                              ". Valid values are: true, false");
        }
        return *text == "true";
    }
    const YamlValue* value = topLevel(config, member);
    // With neither a variable nor a key, the migration stays off.
    if (value == nullptr) {
        return false;
    }
    if (value->isBool()) {
        return value->asBool();
    }
    // A value that is no boolean can still pass by its text, as a quoted "true" does.
    const std::string text = value->toText();
    if (text != "true" && text != "false") {
        throw InvalidConfigValueException("Invalid " + std::string(envKey(member)) +
                                          " from configuration: " + text + ". Valid values are: true, false");
    }
    return text == "true";
}

// maxRequestSize and futureCallExecutionEnabled: the variable replaces the key entirely; a text that does
// not parse gives the default, and the result must have the expected kind.
YamlValue readWithFallback(const YamlValue& config, const EnvironmentMap& environment, CorvaneEnv member,
                           YamlValue fallback) {
    // Covers the case where neither source has a value: the fallback then passes the kind check
    // below unchanged.
    YamlValue value = fallback;
    if (const std::string* text = variable(environment, member)) {
        value = YamlValue::text(*text);
    } else if (const YamlValue* key = topLevel(config, member)) {
        value = *key;
    }
    if (value.isText()) {
        const std::string& text = value.asText();
        // The fallback's kind picks the parser. With a boolean fallback of true, the text "no"
        // gives true, because only "true" and "false" are read and the rest yields the fallback.
        if (fallback.isInt()) {
            const std::optional<std::int64_t> parsed = parseEnvInteger(text);
            value = parsed ? YamlValue::integer(*parsed) : fallback;
        } else {
            value = text == "true" || text == "false" ? YamlValue::boolean(text == "true") : fallback;
        }
    }
    // Texts have been converted by now, so with the integer and boolean fallbacks used here only a
    // key from the file can fail, such as a list where a number belongs.
    if (value.kind() != fallback.kind()) {
        throw ConfigTypeException::wrongType(envKey(member), fallback.typeName(), value.typeName());
    }
    return value;
}

// section is the name used in the file and for the variables, name the one stored in the result.
// With no value from either source the server is absent, but a single value makes all four keys
// required: a port alone fails at publicHost.
std::optional<ServerConfig> readServer(const YamlValue& config, const EnvironmentMap& environment,
                                       const std::string& section, std::string name) {
    const ConfigSection values(section, config, environment);
    if (!values.exists()) {
        return std::nullopt;
    }
    ServerConfig server;
    server.name = std::move(name);
    server.port = values.requireInt("port");
    server.publicHost = values.requireText("publicHost");
    server.publicPort = values.requireInt("publicPort");
    server.publicScheme = values.requireText("publicScheme");
    return server;
}

// For " b " both first and the last position are 1, so one character from index 1 is kept. A text
// of blanks must leave early, as substr throws for a start beyond the end.
std::string trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

// "a, b,,c" gives a, b, an empty text and c.
std::vector<std::string> splitSearchPaths(std::string_view text) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    // In "a, b" the comma at 1 yields "a" and moves start to 2; the next search finds no comma and
    // ends the loop.
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
        paths.push_back(trimmed(text.substr(start, comma - start)));
        start = comma + 1;
    }
    // The piece after the last comma has none to end it, so it is added here. A text without
    // commas gives one path, and an empty text gives one empty path.
    paths.push_back(trimmed(text.substr(start)));
    return paths;
}

std::optional<DatabaseConfig> readDatabase(const YamlValue& config, const EnvironmentMap& environment,
                                           const PasswordMap& passwords) {
    const ConfigSection values("database", config, environment);
    if (!values.exists()) {
        return std::nullopt;
    }
    DatabaseConfig database;
    database.host = values.requireText("host");
    database.port = values.requireInt("port");
    database.name = values.requireText("name");
    database.user = values.requireText("user");
    // The password comes from the password map and not from the section. It is looked up only
    // after the section is known to exist, so a project without a database needs none.
    const auto password = passwords.find(std::string(passwordName(CorvanePassword::databasePassword)));
    if (password == passwords.end()) {
        throw ConfigException("Missing database password.");
    }
    database.password = password->second;
    database.requireSsl = values.optionalBool("requireSsl", false);
    database.isUnixSocket = values.optionalBool("isUnixSocket", false);
    // The paths must be one text with commas; a YAML list throws ConfigTypeException from
    // optionalText. If the key is absent or null, searchPaths keeps its initial value.
    if (const std::optional<std::string> searchPaths = values.optionalText("searchPaths")) {
        database.searchPaths = splitSearchPaths(*searchPaths);
    }
    return database;
}

std::optional<RedisConfig> readRedis(const YamlValue& config, const EnvironmentMap& environment,
                                     const PasswordMap& passwords) {
    const ConfigSection values("redis", config, environment);
    if (!values.exists()) {
        return std::nullopt;
    }
    RedisConfig redis;
    redis.host = values.requireText("host");
    redis.port = values.requireInt("port");
    (void)values.optionalBool("enabled", false); // validated only: the tool never connects to Redis
    redis.user = values.optionalText("user");
    // Unlike the database password, this one may be missing; the field then keeps its initial
    // value.
    if (const auto password = passwords.find(std::string(passwordName(CorvanePassword::redisPassword)));
        password != passwords.end()) {
        redis.password = password->second;
    }
    redis.requireSsl = values.optionalBool("requireSsl", false);
    return redis;
}

std::optional<SessionLogConfig> readSessionLogs(const YamlValue& config, const EnvironmentMap& environment) {
    const ConfigSection values("sessionLogs", config, environment);
    if (!values.exists()) {
        return std::nullopt;
    }
    // The format is checked but not copied into the result. An absent one passes, since the test
    // needs a value to reject.
    if (const std::optional<std::string> format = values.optionalText("consoleLogFormat");
        format && !isMember(kConsoleLogFormatNames, *format)) {
        throw InvalidConfigValueException("Invalid console log format: \"" + *format +
                                          "\". Valid values are: " + joinNames(kConsoleLogFormatNames));
    }
    SessionLogConfig sessionLogs;
    // Once the section exists, a switch left out of it is off. The defaults that depend on the
    // database and run mode apply only when the whole section is absent.
    sessionLogs.persistentEnabled = values.optionalBool("persistentEnabled", false);
    sessionLogs.consoleEnabled = values.optionalBool("consoleEnabled", false);
    return sessionLogs;
}

FutureCallConfig readFutureCall(const YamlValue& config, const EnvironmentMap& environment) {
    const ConfigSection values("futureCall", config, environment);
    FutureCallConfig futureCall;
    // The default-constructed settings are returned as they are, without the scan interval set
    // further down.
    if (!values.exists()) {
        return futureCall;
    }
    // Absent keeps the limit of 1; an empty value or one below 1 means no limit.
    if (const YamlValue* limit = values.find("concurrencyLimit")) {
        // optionalInt would not do here, because it treats null like an absent key, and for this
        // limit the two have different meanings.
        if (!limit->isNull() && !limit->isInt()) {
            throw ConfigTypeException::wrongType(values.where("concurrencyLimit"), "int", limit->typeName());
        }
        // A limit of 4 stays 4, while 0, -1 and null all give std::nullopt.
        futureCall.concurrencyLimit = limit->isInt() && limit->asInt() >= 1
                                          ? std::optional<std::int64_t>(limit->asInt())
                                          : std::nullopt;
    }
    // The number is read as milliseconds: 250 gives a quarter of a second, and an absent or null
    // key gives 5 seconds.
    futureCall.scanInterval =
        std::chrono::milliseconds(values.optionalInt("scanInterval", kDefaultScanIntervalMs));
    return futureCall;
}

} // namespace

std::filesystem::path CorvaneConfig::configFilePath(const std::string& runMode) {
    // "development" gives config/development.yaml, relative to the project directory.
    return std::filesystem::path("config") / (runMode + ".yaml");
}

bool CorvaneConfig::isConfigAvailable(const std::filesystem::path& projectRoot, const std::string& runMode) {
    // With this overload a filesystem error, such as a denied directory, gives false and not an
    // exception.
    std::error_code error;
    return std::filesystem::exists(projectRoot / configFilePath(runMode), error);
}

CorvaneConfig CorvaneConfig::load(const std::filesystem::path& projectRoot, const std::string& runMode,
                                  const PasswordMap& passwords, const EnvironmentMap& environment) {
    // Stays in use when the file is missing, so variables alone can configure a project.
    YamlValue config = YamlValue::map();
    // Messages name the file as the project knows it, relative to its directory.
    const std::string path = configFilePath(runMode).string();
    TextFileFailure failure;
    const std::optional<std::string> text = readTextFile(projectRoot / path, &failure);
    // Only a missing file is tolerated. One that exists but cannot be read stops the load, as
    // going on would drop its settings without notice.
    if (!text && !failure.missing) {
        throw ConfigException("Could not read " + path + ": " + failure.reason + ".");
    }
    if (text) {
        config = YamlValue::parse(*text, path);
        // loadFromMap makes the same test, but here the message can name the file.
        if (!config.isMap()) {
            throw ConfigTypeException::wrongType(path, "Map", config.typeName());
        }
    }
    return loadFromMap(runMode, passwords, config, environment);
}

CorvaneConfig CorvaneConfig::loadFromMap(const std::string& runMode, const PasswordMap& passwords,
                                         const YamlValue& config, const EnvironmentMap& environment) {
    if (!config.isMap()) {
        throw ConfigTypeException::wrongType("the configuration", "Map", config.typeName());
    }
    // The role, logging mode and migration switch matter only to the server; they are checked so that a
    // file the server would reject fails here as well.
    checkMember(config, environment, CorvaneEnv::serverRole, kCorvaneRoleNames);
    checkMember(config, environment, CorvaneEnv::loggingMode, kCorvaneLoggingModeNames);
    (void)readMigrationFlag(config, environment, CorvaneEnv::applyMigrations);

    CorvaneConfig result;
    // Unlike the flag checked just before, this one is kept in the result.
    result.applyRepairMigration_ = readMigrationFlag(config, environment, CorvaneEnv::applyRepairMigration);
    if (std::optional<ServerConfig> api = readServer(config, environment, "apiServer", "api")) {
        result.apiServer_ = std::move(*api);
    } else {
        // Only the API server has a default; its port and public port are then both 8080.
        result.apiServer_ = ServerConfig{"api", kDefaultApiPort, kLoopbackHost, kDefaultApiPort, "http"};
    }
    // These two stay without a value when neither the file nor a variable mentions them.
    result.insightsServer_ = readServer(config, environment, "insightsServer", "insights");
    result.webServer_ = readServer(config, environment, "webServer", "web");
    (void)readWithFallback(config, environment, CorvaneEnv::maxRequestSize,
                           YamlValue::integer(kDefaultMaxRequestSize));
    // A missing secret is no error here; serviceSecret_ then keeps its initial value.
    if (const auto secret = passwords.find(std::string(passwordName(CorvanePassword::serviceSecret)));
        secret != passwords.end()) {
        result.serviceSecret_ = secret->second;
    }
    // Has to be read before hasDatabase is taken below, since the session log settings depend on
    // it.
    result.database_ = readDatabase(config, environment, passwords);
    result.redis_ = readRedis(config, environment, passwords);
    const std::optional<SessionLogConfig> sessionLogs = readSessionLogs(config, environment);
    result.futureCall_ = readFutureCall(config, environment);
    result.futureCallExecutionEnabled_ =
        readWithFallback(config, environment, CorvaneEnv::futureCallExecutionEnabled,
                         YamlValue::boolean(true))
            .asBool();

    const bool hasDatabase = result.database_.has_value();
    if (!sessionLogs) {
        // Without a database, logs go to the console in every run mode. With one they are
        // persistent, and the console is added only in "development": a "production" run gets
        // persistent true and console false.
        result.sessionLogs_.persistentEnabled = hasDatabase;
        result.sessionLogs_.consoleEnabled = !hasDatabase || runMode == "development";
    } else if (sessionLogs->persistentEnabled && !hasDatabase) {
        // Only an explicit persistentEnabled gets here, since the defaults above switch it on just
        // when a database is present.
        throw ConfigStateException(
            "The `persistentEnabled` setting was enabled in the configuration, but this project was created "
            "without database support. Persistent logging is only available when the database is enabled.");
    } else {
        // An explicit section is taken whole, so the run mode has no influence on the console
        // switch in this case.
        result.sessionLogs_ = *sessionLogs;
    }
    return result;
}

} // namespace corvane
