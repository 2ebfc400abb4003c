#pragma once

#include <exception>

namespace corvane {

// What a failed fetch means to the user. The error page shows "Failed to connect" for
// couldNotConnect and "Some exception happened" for the rest; corvane-cli exits with its own status
// for couldNotConnect.
enum class FailureKind {
    // The server did not take part: a refused, unresolved, broken or time-limited connection, or an
    // HTTP status without an exception record (the address or the server is wrong, 500 included).
    couldNotConnect,
    // Everything else: the server answered with an exception record, an answer that could not be
    // read, or a request sent but never answered in time (the server is up, the call is slow).
    other,
};

FailureKind classifyFailure(const std::exception_ptr& error);

} // namespace corvane
