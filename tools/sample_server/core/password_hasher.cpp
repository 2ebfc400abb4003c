/*
 * Turns a password into a storable text of four parts joined by "$": scheme, iteration count, salt
 * and derived key. To check a password, verify takes the count and salt back out of that text,
 * derives the key again and compares. Existing texts therefore keep working when new ones are made
 * with another iteration count.
 */
#include "sample_server/core/password_hasher.h"

#include "client/serialization/byte_data.h"
#include "util/errors.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdint>
#include <vector>

namespace corvane::sample {

namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr std::size_t saltBytes = 16;
// Also the length verify demands of a stored key, so changing it makes the texts stored before
// fail.
constexpr std::size_t hashBytes = 32;
// Refuses stored texts that would make a check run for minutes.
constexpr int maxIterations = 10'000'000;

std::vector<std::uint8_t> derive(std::string_view password, const std::vector<std::uint8_t>& salt,
                                 int iterations) {
    std::vector<std::uint8_t> out(hashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw StateError("Password hashing failed");
    }
    return out;
}

} // namespace

std::string PasswordHasher::hash(std::string_view password, int iterations) {
    // The same bounds as in verify, so hash cannot produce a text that verify refuses for its
    // count.
    if (iterations < 1 || iterations > maxIterations) {
        throw ArgumentError("Iteration count out of range: " + std::to_string(iterations));
    }
    std::vector<std::uint8_t> salt(saltBytes);
    // A fresh salt for each call makes two hashes of the same password differ.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw StateError("The system's random source failed");
    }
    const auto derived = derive(password, salt, iterations);
    return std::string(scheme) + "$" + std::to_string(iterations) + "$" +
           base64Encode(salt.data(), salt.size()) + "$" + base64Encode(derived.data(), derived.size());
}

bool PasswordHasher::verify(std::string_view password, std::string_view stored) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The text is cut at each "$", and the rest after the last one is added below, so three
    // separators give four parts. Base64 has no "$", so salt and key cannot add any.
    for (std::size_t at = stored.find('$'); at != std::string_view::npos; at = stored.find('$', start)) {
        parts.push_back(stored.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(stored.substr(start));
    if (parts.size() != 4 || parts[0] != scheme) {
        return false;
    }
    int iterations = 0;
    const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    // The end check refuses trailing characters: "1000x" parses as 1000 but stops before the x.
    if (error != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1 ||
        iterations > maxIterations) {
        return false;
    }
    try {
        const auto salt = base64Decode(parts[2]);
        const auto expected = base64Decode(parts[3]);
        // Has to come before the comparison, which reads hashBytes bytes from both buffers.
        if (expected.size() != hashBytes) {
            return false;
        }
        const auto actual = derive(password, salt, iterations);
        // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not show how
        // much of the key matched.
        return CRYPTO_memcmp(actual.data(), expected.data(), hashBytes) == 0;
    } catch (const FormatError&) {
        return false;
    }
}

} // namespace corvane::sample
