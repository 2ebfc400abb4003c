/*
 * Builds one password map from layers of increasing priority. loadPasswords() turns the file into
 * a YAML mapping and hands it to loadPasswordsFromMap(), which reads the shared section, then the
 * run mode's section, then the environment, and lets each later layer overwrite equal names. File
 * problems are absorbed as an empty mapping, while malformed sections inside a readable file are
 * thrown to the caller.
 */
#include "shared/password_manager.h"

#include "shared/config_state_exception.h"
#include "shared/config_type_exception.h"
#include "shared/text_file.h"
#include "shared/yaml_syntax_exception.h"

#include <optional>
#include <utility>

namespace corvane {

namespace {

// The entries of one section. Offending entries are named in the failure; their values never are.
PasswordMap readSection(const YamlValue& passwordFile, const std::string& section) {
    PasswordMap passwords;
    const YamlValue* entries = passwordFile.find(section);
    // A section written with no entries, such as a bare "shared:", parses as null and is treated
    // like an absent one.
    if (entries == nullptr || entries->isNull()) {
        return passwords;
    }
    if (!entries->isMap()) {
        throw ConfigTypeException::wrongType("password section " + section, "Map", entries->typeName());
    }
    // Bad entries are collected instead of thrown at once, so a single failure names all of them
    // in this section.
    std::string offending;
    for (const auto& [name, value] : entries->entries()) {
        if (!name.isText() || !value.isText()) {
            offending += (offending.empty() ? "" : ", ") + name.toText();
            continue;
        }
        passwords[name.asText()] = value.asText();
    }
    if (!offending.empty()) {
        throw ConfigStateException("Invalid password entries in " + section + ": " + offending);
    }
    return passwords;
}

// The prefixed variables are applied last, so CORVANE_PASSWORD_database replaces what
// CORVANE_DATABASE_PASSWORD set, since both produce the name "database".
PasswordMap environmentPasswords(const EnvironmentMap& environment) {
    PasswordMap passwords;
    for (const CorvanePasswordInfo& fixed : kCorvanePasswords) {
        // Presence decides, not content: a variable set to an empty text still overrides the file.
        if (const auto set = environment.find(std::string(fixed.variable)); set != environment.end()) {
            passwords[std::string(fixed.name)] = set->second;
        }
    }
    for (const auto& [variable, value] : environment) {
        // The strict size comparison leaves out a variable named exactly like the prefix, which
        // would define a password with an empty name.
        if (variable.size() > kUserPasswordPrefix.size() && variable.starts_with(kUserPasswordPrefix)) {
            passwords[variable.substr(kUserPasswordPrefix.size())] = value;
        }
    }
    return passwords;
}

std::optional<YamlValue> readPasswordFile(const std::filesystem::path& projectRoot) {
    const std::optional<std::string> text = readTextFile(projectRoot / PasswordManager::passwordFilePath());
    if (!text) {
        return std::nullopt;
    }
    try {
        YamlValue file = YamlValue::parse(*text, PasswordManager::passwordFilePath().string());
        if (file.isMap()) {
            return file;
        }
    } catch (const YamlSyntaxException&) {
        // A broken password file counts as none; the message could quote part of it, so it is dropped.
    }
    return std::nullopt;
}

} // namespace

PasswordManager::PasswordManager(std::string runMode)
    : runMode_(std::move(runMode)) {}

std::filesystem::path PasswordManager::passwordFilePath() {
    return std::filesystem::path("config") / "passwords.yaml";
}

PasswordMap PasswordManager::loadPasswords(const std::filesystem::path& projectRoot,
                                           const EnvironmentMap& environment) const {
    // The empty mapping keeps the environment passwords working when there is no usable file.
    const YamlValue file = readPasswordFile(projectRoot).value_or(YamlValue::map());
    return loadPasswordsFromMap(file, environment);
}

PasswordMap PasswordManager::loadPasswordsFromMap(const YamlValue& passwordFile,
                                                  const EnvironmentMap& environment) const {
    if (!passwordFile.isMap()) {
        throw ConfigTypeException::wrongType("the password file", "Map", passwordFile.typeName());
    }
    PasswordMap passwords = readSection(passwordFile, "shared");
    // Assignment through operator[] is what makes the later layer win; emplace() would keep the
    // shared value. The temporary map lives until the loop ends, so its values can be moved out.
    for (auto& [name, value] : readSection(passwordFile, runMode_)) {
        passwords[name] = std::move(value);
    }
    for (auto& [name, value] : environmentPasswords(environment)) {
        passwords[name] = std::move(value);
    }
    return passwords;
}

} // namespace corvane
