#pragma once

#include <string>
#include <string_view>

namespace corvane::sample {

// Salted, slow password hashes (PBKDF2 with HMAC-SHA-256, from the system's OpenSSL). The stored
// form carries its own parameters: "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in
// base64, so stored hashes stay valid if the iteration count changes.
class PasswordHasher {
public:
    static constexpr int defaultIterations = 100'000;

    static std::string hash(std::string_view password, int iterations = defaultIterations);
    // False for a wrong password and for a stored text that is not in the form above.
    static bool verify(std::string_view password, std::string_view stored);
};

} // namespace corvane::sample
