#pragma once

#include <chrono>

namespace corvane {

// The two limits of one call. They are distinct failures: no connection in time is a connection
// failure, a sent request without an answer in time is a time-out.
struct CallTimeouts {
    // From the start of the request until it has been sent on a connection.
    std::chrono::milliseconds connection{20000};
    // From the request being sent until the answer arrives; any arriving data restarts it, so a body
    // that stalls midway fails too instead of waiting for ever.
    std::chrono::milliseconds response{20000};
};

} // namespace corvane
