#pragma once

#include "shared/corvane_password.h"
#include "shared/process_environment.h"
#include "shared/yaml_value.h"

#include <filesystem>
#include <string>

namespace corvane {

// Reads the passwords of one run mode: the file's "shared" section, then the run mode's section, then the
// fixed password variables, then the user-defined CORVANE_PASSWORD_ variables, each overriding the ones
// before. Nothing is cached; every load reads afresh. No password ever appears in a message.
class PasswordManager {
public:
    explicit PasswordManager(std::string runMode);

    const std::string& runMode() const { return runMode_; }

    // Reads config/passwords.yaml below projectRoot. A missing, unreadable or unparsable file, or one
    // whose top level is not a mapping, counts as empty. Fails like loadPasswordsFromMap.
    PasswordMap loadPasswords(const std::filesystem::path& projectRoot,
                              const EnvironmentMap& environment) const;

    // Throws ConfigStateException ("Invalid password entries in shared: a, b") for entries whose name or
    // value is not a text, and ConfigTypeException for a section (or file) that is not a mapping.
    PasswordMap loadPasswordsFromMap(const YamlValue& passwordFile, const EnvironmentMap& environment) const;

    // "config/passwords.yaml", relative to the project directory.
    static std::filesystem::path passwordFilePath();

private:
    std::string runMode_;
};

} // namespace corvane
