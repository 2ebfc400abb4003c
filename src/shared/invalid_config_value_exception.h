#pragma once

#include "util/errors.h"

namespace corvane {

// A setting whose text names none of its valid values: role, logging mode, the migration flags and the
// console log format.
class InvalidConfigValueException : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

} // namespace corvane
