#pragma once

#include "util/errors.h"

namespace corvane {

// A configuration that cannot be used: a variable that does not convert, a missing required key, a key
// of the wrong type in a server, database or redis section, a missing database password.
class ConfigException : public Error {
public:
    using Error::Error;
};

} // namespace corvane
