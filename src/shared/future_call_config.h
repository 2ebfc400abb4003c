#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace corvane {

// How the server runs future calls. A concurrency limit of none means no limit.
struct FutureCallConfig {
    std::optional<std::int64_t> concurrencyLimit = 1;
    std::chrono::milliseconds scanInterval{5000};
};

} // namespace corvane
