#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// The project's Redis connection. password is a secret: never print it.
struct RedisConfig {
    std::string host;
    std::int64_t port = 0;
    std::optional<std::string> user;
    std::optional<std::string> password;
    bool requireSsl = false;
};

} // namespace corvane
