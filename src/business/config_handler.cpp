#include "business/config_handler.h"

#include "client/call/service_key_manager.h"
#include "protocol/service/endpoints/client.h"
#include "shared/corvane_config.h"
#include "shared/password_manager.h"
#include "shared/text_file.h"
#include "util/errors.h"

#include <QHostAddress>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace corvane {

namespace {

// Only traffic that never leaves the machine is safe without encryption.
bool isThisMachine(const std::string& host) {
    const QString name = QString::fromStdString(host).toLower();
    if (name == u"localhost" || name.endsWith(u".localhost")) {
        return true;
    }
    QString literal = name;
    if (literal.startsWith(u'[') && literal.endsWith(u']')) {
        literal = literal.mid(1, literal.size() - 2);
    }
    const QHostAddress address(literal);
    return !address.isNull() && address.isLoopback();
}

} // namespace

ConfigHandler::ConfigHandler(const std::string& projectPath, const std::string& runMode,
                             const EnvironmentMap& environment, CallTimeouts timeouts)
    : projectRoot_(projectPath)
    , runMode_(runMode)
    , fingerprint_(fingerprint(projectPath, runMode)) {
    // A process-level effect users may rely on (tools they start from the window see the project);
    // the loaders below are handed the root instead of reading it back.
    std::filesystem::current_path(projectRoot_);
    const PasswordMap passwords = PasswordManager(runMode).loadPasswords(projectRoot_, environment);
    const CorvaneConfig config = CorvaneConfig::load(projectRoot_, runMode, passwords, environment);
    serviceKeyManager_ = std::make_shared<ServiceKeyManager>("GUI", config.serviceSecret());
    const auto& insights = config.insightsServer();
    if (!insights) {
        throw StateError("Project is missing insights server config");
    }
    // Only the public address counts: the tool reaches the server from outside.
    const std::string host = insights->publicScheme + "://" + insights->publicHost + ":" +
                             std::to_string(insights->publicPort) + "/";
    client_ = std::make_unique<service::Client>(host, serviceKeyManager_, timeouts);
    if (config.serviceSecret() && insights->publicScheme == "http" && !isThisMachine(insights->publicHost)) {
        unencryptedSecretHost_ = insights->publicHost;
    }
}

std::string ConfigHandler::unencryptedSecretWarning(const std::string& host) {
    return "Warning: the service secret is sent unencrypted (plain http) to " + host;
}

ConfigHandler::~ConfigHandler() = default;

std::size_t ConfigHandler::fingerprint(const std::string& projectRoot, const std::string& runMode) {
    // A hash, not the text: the password file's content is not kept around.
    std::size_t seed = 0;
    for (const std::filesystem::path& file :
         {CorvaneConfig::configFilePath(runMode), PasswordManager::passwordFilePath()}) {
        TextFileFailure failure;
        const std::optional<std::string> text =
            readTextFile(std::filesystem::path(projectRoot) / file, &failure);
        const std::size_t part = std::hash<std::string>{}(text ? "=" + *text : "!" + failure.reason);
        seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

bool ConfigHandler::filesChanged() const {
    return fingerprint(projectRoot_, runMode_) != fingerprint_;
}

} // namespace corvane
