/*
 * Draws random text from OpenSSL's generator and hashes text with SHA-256. Both random methods
 * differ only in the alphabet they hand to randomFrom, and both the comparison and the hexadecimal
 * form start from the same digest helper. No state is kept here between calls.
 */
#include "sample_server/core/secrets.h"

#include "util/errors.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <vector>

namespace corvane::sample {

namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

Digest sha256(std::string_view text) {
    Digest digest{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

// Each character from an unbiased draw: bytes at or above the largest multiple of the alphabet
// size are thrown away.
std::string randomFrom(std::string_view alphabet, std::size_t length) {
    // With 62 characters the limit is 256 - 8 = 248, with ten digits 250. The alphabet must hold 1
    // to 256 characters.
    const unsigned limit = 256 - 256 % alphabet.size();
    std::string out;
    out.reserve(length);
    std::vector<unsigned char> buffer(64);
    while (out.size() < length) {
        if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
            throw StateError("The system's random source failed");
        }
        for (const unsigned char byte : buffer) {
            // The length test also drops what is left of the buffer once the text is full.
            if (byte < limit && out.size() < length) {
                out.push_back(alphabet[byte % alphabet.size()]);
            }
        }
    }
    return out;
}

} // namespace

std::string Secrets::randomToken(std::size_t length) {
    return randomFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", length);
}

std::string Secrets::randomDigits(std::size_t length) {
    return randomFrom("0123456789", length);
}

bool Secrets::equalsInConstantTime(std::string_view a, std::string_view b) {
    const Digest left = sha256(a);
    const Digest right = sha256(b);
    // Both digests have the same size, which CRYPTO_memcmp needs, whatever the lengths of the
    // texts.
    return CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

std::string Secrets::sha256Hex(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char byte : sha256(text)) {
        out.push_back(hex[byte >> 4]);
        out.push_back(hex[byte & 0x0f]);
    }
    return out;
}

} // namespace corvane::sample
