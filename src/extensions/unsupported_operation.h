#pragma once

#include "util/errors.h"

namespace corvane {

// An operation asked for a case it does not support (a bucket size other than 1, 60 or 1440 minutes).
class UnsupportedOperation : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

} // namespace corvane
