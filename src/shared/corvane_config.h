#pragma once

#include "shared/corvane_password.h"
#include "shared/database_config.h"
#include "shared/future_call_config.h"
#include "shared/process_environment.h"
#include "shared/redis_config.h"
#include "shared/server_config.h"
#include "shared/session_log_config.h"
#include "shared/yaml_value.h"

#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

// The validated configuration of one run mode: the file config/<runMode>.yaml with the CORVANE_
// environment variables laid over it and the passwords taken from the password map. A file the server
// would reject fails here too. Immutable once built.
//
// Failures: ConfigException (a variable that does not convert, a missing or mistyped required key, a
// missing database password), InvalidConfigValueException (role, logging mode, migration flags, console
// log format), ConfigStateException (persistent logging without a database), ConfigTypeException (a
// value of the wrong type elsewhere) and YamlSyntaxException (a file that is no YAML).
class CorvaneConfig {
public:
    // Reads the run mode's file below projectRoot, if it exists, and builds the configuration.
    static CorvaneConfig load(const std::filesystem::path& projectRoot, const std::string& runMode,
                              const PasswordMap& passwords, const EnvironmentMap& environment);
    // The whole algorithm without file access. config must be a mapping.
    static CorvaneConfig loadFromMap(const std::string& runMode, const PasswordMap& passwords,
                                     const YamlValue& config, const EnvironmentMap& environment);
    // Whether the run mode has a configuration file below projectRoot.
    static bool isConfigAvailable(const std::filesystem::path& projectRoot, const std::string& runMode);
    // "config/<runMode>.yaml", relative to the project directory.
    static std::filesystem::path configFilePath(const std::string& runMode);

    const ServerConfig& apiServer() const { return apiServer_; }
    const std::optional<ServerConfig>& insightsServer() const { return insightsServer_; }
    const std::optional<ServerConfig>& webServer() const { return webServer_; }
    const std::optional<DatabaseConfig>& database() const { return database_; }
    const std::optional<RedisConfig>& redis() const { return redis_; }
    // A secret: never print it.
    const std::optional<std::string>& serviceSecret() const { return serviceSecret_; }
    const SessionLogConfig& sessionLogs() const { return sessionLogs_; }
    const FutureCallConfig& futureCall() const { return futureCall_; }
    bool futureCallExecutionEnabled() const { return futureCallExecutionEnabled_; }
    bool applyRepairMigration() const { return applyRepairMigration_; }

private:
    CorvaneConfig() = default;

    ServerConfig apiServer_;
    std::optional<ServerConfig> insightsServer_;
    std::optional<ServerConfig> webServer_;
    std::optional<DatabaseConfig> database_;
    std::optional<RedisConfig> redis_;
    std::optional<std::string> serviceSecret_;
    SessionLogConfig sessionLogs_;
    FutureCallConfig futureCall_;
    bool futureCallExecutionEnabled_ = true;
    bool applyRepairMigration_ = false;
};

} // namespace corvane
