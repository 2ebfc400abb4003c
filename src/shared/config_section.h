#pragma once

#include "shared/process_environment.h"
#include "shared/yaml_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One section of a configuration ("apiServer", "database", ...): the file's mapping with the section's
// environment variables laid over it. It exists when that mapping is not empty, so a single variable
// makes a section exist that the file lacks.
class ConfigSection {
public:
    // Throws ConfigTypeException when the file's section is neither a mapping nor empty, and
    // ConfigException when a variable's text does not convert.
    ConfigSection(std::string name, const YamlValue& config, const EnvironmentMap& environment);

    const std::string& name() const { return name_; }
    bool exists() const { return !values_.entries().empty(); }

    // The value under key, or nullptr when the key is absent.
    const YamlValue* find(std::string_view key) const { return values_.find(key); }

    // Required keys: an absent key or one of another type (null included) throws ConfigException.
    const std::string& requireText(std::string_view key) const;
    std::int64_t requireInt(std::string_view key) const;

    // Optional keys: absent or null gives the fallback; another type throws ConfigTypeException.
    bool optionalBool(std::string_view key, bool fallback) const;
    std::optional<std::string> optionalText(std::string_view key) const;
    std::int64_t optionalInt(std::string_view key, std::int64_t fallback) const;

    // "database.requireSsl": where a value sits, for type failures.
    std::string where(std::string_view key) const { return name_ + "." + std::string(key); }

private:
    const YamlValue& require(std::string_view key, YamlValue::Kind kind) const;
    const YamlValue* optional(std::string_view key, YamlValue::Kind kind) const;

    std::string name_;
    YamlValue values_ = YamlValue::map();
};

} // namespace corvane
