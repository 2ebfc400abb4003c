#pragma once

#include "util/errors.h"

namespace corvane {

// The preferences store could not keep a change (a read-only or broken file).
class PreferenceStoreError : public StateError {
public:
    using StateError::StateError;
};

} // namespace corvane
