#pragma once

#include "util/errors.h"

namespace corvane {

// Settings that contradict each other or the project (persistent logging without a database), and
// password sections holding entries that are not texts.
class ConfigStateException : public StateError {
public:
    using StateError::StateError;
};

} // namespace corvane
