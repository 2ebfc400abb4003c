#pragma once

#include "util/errors.h"

namespace corvane {

// A server-facing cell was computed while no project connection exists.
class ConfigNotSet : public StateError {
public:
    ConfigNotSet()
        : StateError("Config is not set") {}
};

} // namespace corvane
