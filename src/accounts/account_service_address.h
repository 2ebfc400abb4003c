#pragma once

#include "shared/process_environment.h"
#include "util/errors.h"

#include <string>

namespace corvane {

// CORVANE_ACCOUNT_SERVICE_URL names an address the tool will not use.
class AccountServiceAddressError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// The account service's base address, ending in "/": CORVANE_ACCOUNT_SERVICE_URL when it is set
// (and not empty), else the built-in address. Only https is accepted, and plain http for a loopback
// host (localhost, 127.0.0.0/8, ::1) as the demo and the tests use; anything else fails with a
// one-line AccountServiceAddressError naming the variable (not repeating its value, which might
// carry credentials).
std::string accountServiceHost(const EnvironmentMap& environment);

} // namespace corvane
