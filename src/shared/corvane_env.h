/*
 * Maps each overriding environment variable to the configuration key it replaces and to the
 * conversion its text needs. The enum and the table are two halves of one structure: a member's
 * numeric value is the index of its row, so a lookup is a plain array access without a search.
 * Code that walks the table gets section, key and conversion together, while code that wants one
 * particular variable goes through envInfo() or its two shortcuts. parseEnvInteger() is the
 * conversion for integers.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// Every environment variable that overrides a configuration value.
enum class CorvaneEnv {
    // The values must stay implicit, starting at 0 without gaps, because they are table indexes. A
    // new member needs a row at the same position and a larger array size. A size raised to 36
    // with no new row leaves a zeroed last row whose member is 0 instead of 35, and the assertion
    // in corvane_env.cpp stops the build.
    serverRole,
    loggingMode,
    applyMigrations,
    applyRepairMigration,
    maxRequestSize,
    futureCallExecutionEnabled,
    // Index 6, the first member whose row names a section. The three servers repeat the same four
    // settings in the same order: port, public host, public port, public scheme.
    apiServerPort,
    apiServerPublicHost,
    apiServerPublicPort,
    apiServerPublicScheme,
    insightsServerPort,
    insightsServerPublicHost,
    insightsServerPublicPort,
    insightsServerPublicScheme,
    webServerPort,
    webServerPublicHost,
    webServerPublicPort,
    webServerPublicScheme,
    databaseHost,
    databasePort,
    databaseName,
    databaseUser,
    databaseRequireSsl,
    databaseIsUnixSocket,
    // Its row is marked as text although DatabaseConfig holds a list of strings, so the table's
    // conversion alone does not give the final value.
    databaseSearchPaths,
    redisHost,
    redisPort,
    redisUser,
    // RedisConfig has no field for this setting; it exists as a key of the redis section.
    redisEnabled,
    redisRequireSsl,
    sessionPersistentLogEnabled,
    sessionConsoleLogEnabled,
    sessionConsoleLogFormat,
    // FutureCallConfig uses none to mean no limit, whereas parseEnvInteger() returns none for text
    // that does not convert. The two must not be confused.
    futureCallConcurrencyLimit,
    futureCallScanInterval,
};

// How a section variable's text becomes a value. The top-level variables (no section) have rules of
// their own in the loader and are marked `text` here.
enum class EnvConversion { text, integer, boolean };

// The views point at string literals, which live as long as the program, so a row owns nothing and
// can be copied freely.
struct CorvaneEnvInfo {
    CorvaneEnv member;
    std::string_view variable;
    std::string_view section; // empty for a top-level key
    // Unique only together with the section: "port" occurs in five of them.
    std::string_view key;
    EnvConversion conversion;
};

// In member order; within a section this is the order in which variables are applied.
inline constexpr std::array<CorvaneEnvInfo, 35> kCorvaneEnv{{
    {CorvaneEnv::serverRole, "CORVANE_SERVER_ROLE", "", "role", EnvConversion::text},
    {CorvaneEnv::loggingMode, "CORVANE_LOGGING_MODE", "", "logging", EnvConversion::text},
    {CorvaneEnv::applyMigrations, "CORVANE_APPLY_MIGRATIONS", "", "applyMigrations", EnvConversion::text},
    {CorvaneEnv::applyRepairMigration, "CORVANE_APPLY_REPAIR_MIGRATION", "", "applyRepairMigration",
     EnvConversion::text},
    {CorvaneEnv::maxRequestSize, "CORVANE_MAX_REQUEST_SIZE", "", "maxRequestSize", EnvConversion::text},
    {CorvaneEnv::futureCallExecutionEnabled, "CORVANE_FUTURE_CALL_EXECUTION_ENABLED", "",
     "futureCallExecutionEnabled", EnvConversion::text},
    {CorvaneEnv::apiServerPort, "CORVANE_API_SERVER_PORT", "apiServer", "port", EnvConversion::integer},
    {CorvaneEnv::apiServerPublicHost, "CORVANE_API_SERVER_PUBLIC_HOST", "apiServer", "publicHost",
     EnvConversion::text},
    {CorvaneEnv::apiServerPublicPort, "CORVANE_API_SERVER_PUBLIC_PORT", "apiServer", "publicPort",
     EnvConversion::integer},
    {CorvaneEnv::apiServerPublicScheme, "CORVANE_API_SERVER_PUBLIC_SCHEME", "apiServer", "publicScheme",
     EnvConversion::text},
    {CorvaneEnv::insightsServerPort, "CORVANE_INSIGHTS_SERVER_PORT", "insightsServer", "port",
     EnvConversion::integer},
    {CorvaneEnv::insightsServerPublicHost, "CORVANE_INSIGHTS_SERVER_PUBLIC_HOST", "insightsServer",
     "publicHost", EnvConversion::text},
    {CorvaneEnv::insightsServerPublicPort, "CORVANE_INSIGHTS_SERVER_PUBLIC_PORT", "insightsServer",
     "publicPort", EnvConversion::integer},
    {CorvaneEnv::insightsServerPublicScheme, "CORVANE_INSIGHTS_SERVER_PUBLIC_SCHEME", "insightsServer",
     "publicScheme", EnvConversion::text},
    {CorvaneEnv::webServerPort, "CORVANE_WEB_SERVER_PORT", "webServer", "port", EnvConversion::integer},
    {CorvaneEnv::webServerPublicHost, "CORVANE_WEB_SERVER_PUBLIC_HOST", "webServer", "publicHost",
     EnvConversion::text},
    {CorvaneEnv::webServerPublicPort, "CORVANE_WEB_SERVER_PUBLIC_PORT", "webServer", "publicPort",
     EnvConversion::integer},
    {CorvaneEnv::webServerPublicScheme, "CORVANE_WEB_SERVER_PUBLIC_SCHEME", "webServer", "publicScheme",
     EnvConversion::text},
    {CorvaneEnv::databaseHost, "CORVANE_DATABASE_HOST", "database", "host", EnvConversion::text},
    {CorvaneEnv::databasePort, "CORVANE_DATABASE_PORT", "database", "port", EnvConversion::integer},
    {CorvaneEnv::databaseName, "CORVANE_DATABASE_NAME", "database", "name", EnvConversion::text},
    {CorvaneEnv::databaseUser, "CORVANE_DATABASE_USER", "database", "user", EnvConversion::text},
    {CorvaneEnv::databaseRequireSsl, "CORVANE_DATABASE_REQUIRE_SSL", "database", "requireSsl",
     EnvConversion::boolean},
    {CorvaneEnv::databaseIsUnixSocket, "CORVANE_DATABASE_IS_UNIX_SOCKET", "database", "isUnixSocket",
     EnvConversion::boolean},
    {CorvaneEnv::databaseSearchPaths, "CORVANE_DATABASE_SEARCH_PATHS", "database", "searchPaths",
     EnvConversion::text},
    {CorvaneEnv::redisHost, "CORVANE_REDIS_HOST", "redis", "host", EnvConversion::text},
    {CorvaneEnv::redisPort, "CORVANE_REDIS_PORT", "redis", "port", EnvConversion::integer},
    {CorvaneEnv::redisUser, "CORVANE_REDIS_USER", "redis", "user", EnvConversion::text},
    {CorvaneEnv::redisEnabled, "CORVANE_REDIS_ENABLED", "redis", "enabled", EnvConversion::boolean},
    {CorvaneEnv::redisRequireSsl, "CORVANE_REDIS_REQUIRE_SSL", "redis", "requireSsl", EnvConversion::boolean},
    {CorvaneEnv::sessionPersistentLogEnabled, "CORVANE_SESSION_PERSISTENT_LOG_ENABLED", "sessionLogs",
     "persistentEnabled", EnvConversion::boolean},
    {CorvaneEnv::sessionConsoleLogEnabled, "CORVANE_SESSION_CONSOLE_LOG_ENABLED", "sessionLogs",
     "consoleEnabled", EnvConversion::boolean},
    {CorvaneEnv::sessionConsoleLogFormat, "CORVANE_SESSION_CONSOLE_LOG_FORMAT", "sessionLogs",
     "consoleLogFormat", EnvConversion::text},
    {CorvaneEnv::futureCallConcurrencyLimit, "CORVANE_FUTURE_CALL_CONCURRENCY_LIMIT", "futureCall",
     "concurrencyLimit", EnvConversion::integer},
    {CorvaneEnv::futureCallScanInterval, "CORVANE_FUTURE_CALL_SCAN_INTERVAL", "futureCall", "scanInterval",
     EnvConversion::integer},
}};

// Relies on the row order instead of comparing members: databasePort has the value 19 and row 19
// holds "CORVANE_DATABASE_PORT". The index is not range-checked, so member must be one of the
// declared enumerators.
constexpr const CorvaneEnvInfo& envInfo(CorvaneEnv member) {
    return kCorvaneEnv[static_cast<std::size_t>(member)];
}
constexpr std::string_view envVariable(CorvaneEnv member) {
    return envInfo(member).variable;
}
constexpr std::string_view envKey(CorvaneEnv member) {
    return envInfo(member).key;
}

// The integer conversion of a variable's text: an optional sign and decimal digits, nothing else, within
// 64 bits. None for any other text.
std::optional<std::int64_t> parseEnvInteger(std::string_view text);

} // namespace corvane
