#pragma once

#include "util/errors.h"

#include <string>
#include <string_view>

namespace corvane {

// A configuration or password value of the wrong YAML type outside the checks that have their own
// messages: a section that is no mapping, a flag that is no boolean.
class ConfigTypeException : public TypeError {
public:
    using TypeError::TypeError;

    // "Invalid type for database.requireSsl. Expected bool, got String."
    static ConfigTypeException wrongType(std::string_view where, std::string_view expected,
                                         std::string_view actual) {
        return ConfigTypeException("Invalid type for " + std::string(where) + ". Expected " +
                                   std::string(expected) + ", got " + std::string(actual) + ".");
    }
};

} // namespace corvane
