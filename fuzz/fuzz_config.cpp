// Arbitrary text through the YAML layer, the password manager and the configuration reader: every
// outcome must be a value or one of our own errors, never a crash, a hang or a foreign exception.
#include "shared/corvane_config.h"
#include "shared/password_manager.h"
#include "shared/yaml_value.h"
#include "util/errors.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    corvane::YamlValue document;
    try {
        document = corvane::YamlValue::parse(text, "fuzz.yaml");
        (void)document.toText();
    } catch (const corvane::Error&) {
        return 0;
    }
    try {
        (void)corvane::PasswordManager("development").loadPasswordsFromMap(document, {});
    } catch (const corvane::Error&) {
    }
    try {
        (void)corvane::CorvaneConfig::loadFromMap("staging", {{"database", "x"}}, document, {});
    } catch (const corvane::Error&) {
    }
    return 0;
}
