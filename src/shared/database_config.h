#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The project's database connection. password is a secret: never print it.
struct DatabaseConfig {
    std::string host;
    std::int64_t port = 0;
    std::string name;
    std::string user;
    std::string password;
    bool requireSsl = false;
    bool isUnixSocket = false;
    std::optional<std::vector<std::string>> searchPaths;
};

} // namespace corvane
