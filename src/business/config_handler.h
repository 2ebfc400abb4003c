#pragma once

#include "client/call/call_timeouts.h"
#include "shared/process_environment.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace corvane {

class ServiceKeyManager;
namespace service {
class Client;
}

// The connection to one project's server in one run mode: the service client of the insights endpoint
// and the service key that authorizes its calls. Built once, never changed; a change of project or run
// mode builds a new one.
class ConfigHandler {
public:
    // In this order: makes projectPath the working directory of the whole process (it stays so, also
    // when the build fails), loads the run mode's passwords and configuration from projectPath, and
    // creates the client for the insights server's public address. Fails with the loaders' failures and
    // with StateError "Project is missing insights server config". Nothing here or above reads the
    // working directory back: projectPath is the project root from then on, and should be absolute.
    ConfigHandler(const std::string& projectPath, const std::string& runMode,
                  const EnvironmentMap& environment, CallTimeouts timeouts = {});
    ~ConfigHandler();
    ConfigHandler(const ConfigHandler&) = delete;
    ConfigHandler& operator=(const ConfigHandler&) = delete;

    // The project directory: configuration, passwords, source links and the editor are relative to it.
    const std::string& projectRoot() const { return projectRoot_; }
    service::Client& client() const { return *client_; }
    const std::shared_ptr<ServiceKeyManager>& serviceKeyManager() const { return serviceKeyManager_; }

    // The insights server's host when the service secret travels to it unencrypted: a secret is set,
    // the scheme is plain http and the host is not this machine (localhost, 127.0.0.0/8, ::1).
    const std::optional<std::string>& unencryptedSecretHost() const { return unencryptedSecretHost_; }
    // The one-line warning for that case, naming the host.
    static std::string unencryptedSecretWarning(const std::string& host);

    // Whether the run mode's configuration or the password file differs from what this connection
    // was built from (a server moved to another port, a new secret).
    bool filesChanged() const;

private:
    static std::size_t fingerprint(const std::string& projectRoot, const std::string& runMode);

    std::string projectRoot_;
    std::string runMode_;
    std::size_t fingerprint_ = 0;
    std::shared_ptr<ServiceKeyManager> serviceKeyManager_;
    std::unique_ptr<service::Client> client_;
    std::optional<std::string> unencryptedSecretHost_;
};

} // namespace corvane
