#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::sample {

// Random tokens and comparisons for the server's secrets, on the system's OpenSSL.
class Secrets {
public:
    // Letters and digits only, so a token is a plain YAML and URL text. Throws StateError when the
    // system's random source fails.
    static std::string randomToken(std::size_t length);
    // A code of decimal digits, such as a verification code.
    static std::string randomDigits(std::size_t length);
    // Compares two texts in time that does not depend on where they differ (nor on their lengths:
    // both are hashed first).
    static bool equalsInConstantTime(std::string_view a, std::string_view b);
    // The SHA-256 digest as lower-case hexadecimal.
    static std::string sha256Hex(std::string_view text);
};

} // namespace corvane::sample
