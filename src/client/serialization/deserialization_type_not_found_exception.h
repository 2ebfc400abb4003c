#pragma once

#include "util/errors.h"

#include <string>

namespace corvane {

// No reading rule exists for a requested type. Registries catch it to try their fallback.
class DeserializationTypeNotFoundException : public Error {
public:
    explicit DeserializationTypeNotFoundException(const std::string& message)
        : Error(message) {}
    const std::string message() const { return what(); }
};

} // namespace corvane
