#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// One server of a project: where it listens and how it is reached from outside.
struct ServerConfig {
    std::string name; // "api", "insights" or "web": set by the loader, not read from the file
    std::int64_t port = 0;
    std::string publicHost;
    std::int64_t publicPort = 0;
    std::string publicScheme;
};

} // namespace corvane
