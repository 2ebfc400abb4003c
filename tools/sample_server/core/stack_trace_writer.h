#pragma once

#include "sample_server/core/endpoint_catalogue.h"
#include "sample_server/core/seeded_random.h"

#include <string>
#include <vector>

namespace corvane::sample {

// Writes stack traces as the server runtime prints them:
//   #0      OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:42:7)
//   <asynchronous suspension>
// The frames mix the project's own package, the framework's packages (corvane, postgres) and the
// runtime's core libraries (dart:async, dart:isolate), so that simplifying a trace has work to do.
class StackTraceWriter {
public:
    struct Frame {
        std::string member; // empty: an "<asynchronous suspension>" line
        std::string uri;
        int line = 0;
        int column = 0;
    };

    // The frame number padded to eight columns, the member, and the location in parentheses.
    static std::string format(const std::vector<Frame>& frames);

    // A failure thrown in the endpoint method itself.
    static std::string thrownInMethod(const EndpointCatalogue::Endpoint& endpoint, std::size_t methodIndex,
                                      SeededRandom& random);
    // A failure of a database query run by the method: postgres and framework frames on top.
    static std::string failedQuery(const EndpointCatalogue::Endpoint& endpoint, std::size_t methodIndex,
                                   SeededRandom& random);
    // Where a log entry with an error was written.
    static std::string loggedAt(const EndpointCatalogue::Endpoint& endpoint, std::size_t methodIndex);
};

} // namespace corvane::sample
