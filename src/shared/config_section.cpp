/*
 * Lays environment variables over one section of the parsed configuration and gives typed access
 * to the result. The constructor takes the file's mapping, then walks kCorvaneEnv and sets the
 * keys of this section, so a variable wins over the file. The readers check the kind before they
 * call asText, asInt or asBool. Required keys go through require and optional ones through
 * optional, which differ in how they treat null and in the exception they throw.
 */
#include "shared/config_section.h"

#include "shared/config_exception.h"
#include "shared/config_type_exception.h"
#include "shared/corvane_env.h"

#include <utility>

namespace corvane {

namespace {

YamlValue convertVariable(const CorvaneEnvInfo& variable, const std::string& text) {
    switch (variable.conversion) {
    case EnvConversion::text:
        return YamlValue::text(text);
    case EnvConversion::integer:
        // A text that does not parse leaves the switch and meets the shared throw at the end.
        if (const std::optional<std::int64_t> value = parseEnvInteger(text)) {
            return YamlValue::integer(*value);
        }
        break;
    case EnvConversion::boolean:
        // Only these two spellings count: "True" or "1" ends in the throw below.
        if (text == "true" || text == "false") {
            return YamlValue::boolean(text == "true");
        }
        break;
    }
    throw ConfigException("Invalid value (" + text + ") for " + std::string(variable.variable) + ".");
}

} // namespace

ConfigSection::ConfigSection(std::string name, const YamlValue& config, const EnvironmentMap& environment)
    : name_(std::move(name)) {
    // An absent or null section leaves values_ as the empty map, so whether the section exists
    // then depends on the variables alone.
    if (const YamlValue* section = config.find(name_); section != nullptr && !section->isNull()) {
        if (!section->isMap()) {
            throw ConfigTypeException::wrongType(name_, "Map", section->typeName());
        }
        values_ = *section;
    }
    for (const CorvaneEnvInfo& variable : kCorvaneEnv) {
        if (variable.section != name_) {
            continue;
        }
        // A variable that is not set leaves the file's value in place.
        if (const auto set = environment.find(std::string(variable.variable)); set != environment.end()) {
            values_.set(std::string(variable.key), convertVariable(variable, set->second));
        }
    }
}

const YamlValue& ConfigSection::require(std::string_view key, YamlValue::Kind kind) const {
    const YamlValue* value = find(key);
    if (value == nullptr) {
        throw ConfigException(name_ + " is missing required configuration for " + std::string(key) + ".");
    }
    // Null is not singled out as it is in optional: it is reported as a value of the wrong type.
    if (value->kind() != kind) {
        throw ConfigException(name_ + " configuration has invalid type for " + std::string(key) +
                              ". Expected " + std::string(YamlValue::typeName(kind)) + ", got " +
                              std::string(value->typeName()) + ".");
    }
    return *value;
}

const std::string& ConfigSection::requireText(std::string_view key) const {
    return require(key, YamlValue::Kind::text).asText();
}

std::int64_t ConfigSection::requireInt(std::string_view key) const {
    return require(key, YamlValue::Kind::integer).asInt();
}

const YamlValue* ConfigSection::optional(std::string_view key, YamlValue::Kind kind) const {
    const YamlValue* value = find(key);
    // The one place where null is folded into absent for the optional readers, which then supply
    // their fallback.
    if (value == nullptr || value->isNull()) {
        return nullptr;
    }
    if (value->kind() != kind) {
        throw ConfigTypeException::wrongType(where(key), YamlValue::typeName(kind), value->typeName());
    }
    return value;
}

bool ConfigSection::optionalBool(std::string_view key, bool fallback) const {
    const YamlValue* value = optional(key, YamlValue::Kind::boolean);
    return value != nullptr ? value->asBool() : fallback;
}

std::optional<std::string> ConfigSection::optionalText(std::string_view key) const {
    const YamlValue* value = optional(key, YamlValue::Kind::text);
    return value != nullptr ? std::optional<std::string>(value->asText()) : std::nullopt;
}

std::int64_t ConfigSection::optionalInt(std::string_view key, std::int64_t fallback) const {
    const YamlValue* value = optional(key, YamlValue::Kind::integer);
    return value != nullptr ? value->asInt() : fallback;
}

} // namespace corvane
