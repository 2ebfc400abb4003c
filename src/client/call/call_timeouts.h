#pragma once

#include <chrono>

namespace corvane {

// The two limits of one call. They are distinct failures: no connection in time is a connection
// failure, a sent request without an answer in time is a time-out.
struct CallTimeouts {
    // From the start of the request until it has been sent on a connection.
    std::chrono::milliseconds connection{20000};
    // From the request being sent until the whole answer (head and body) has arrived.
    std::chrono::milliseconds response{20000};
    // The largest answer accepted, far above the largest real one (100 sessions of 1,000 entries
    // take about 20 MB).
    long long maxAnswerBytes = 256LL * 1024 * 1024;
};

} // namespace corvane
