#include "shared/process_environment.h"

#include <cstring>

extern char** environ; // NOLINT: POSIX declares it without a header

namespace corvane {

EnvironmentMap readProcessEnvironment() {
    EnvironmentMap variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals == nullptr) {
            continue;
        }
        // The first definition wins, as getenv() would find it.
        variables.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)),
                          std::string(equals + 1));
    }
    return variables;
}

} // namespace corvane
