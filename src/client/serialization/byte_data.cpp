/*
 * Converts bytes to base64 text and back, and wraps that text in the byte-data form. Encoding and
 * decoding share one alphabet, from which the reverse table is computed at compile time. The
 * wrapper functions add or cut the fixed prefix and suffix and leave the rest to the plain base64
 * functions.
 */
#include "client/serialization/byte_data.h"

#include "util/errors.h"

#include <array>

namespace corvane {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte value to its place in the alphabet, or to -1 for a character outside it, '='
// included.
constexpr std::array<std::int8_t, 256> decodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) {
        v = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr auto sextets = decodeTable();

constexpr std::string_view prefix = "decode('";
constexpr std::string_view suffix = "', 'base64')";

} // namespace

std::string base64Encode(const std::uint8_t* data, std::size_t size) {
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    // One byte left fills two characters, the second padded with four zero bits: 0x4D gives
    // "TQ==". Two bytes left fill three characters.
    if (size - i == 1) {
        const std::uint32_t n = data[i] << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        const std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw FormatError("Invalid base64 data: length " + std::to_string(text.size()) +
                          " is not a multiple of 4");
    }
    std::size_t padding = 0;
    // The length is a nonzero multiple of 4 here, so the character before the last exists.
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        const bool last = i + 4 == text.size();
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            std::int8_t v = sextets[static_cast<unsigned char>(c)];
            // '=' counts as zero bits only in the padding places of the last group. Elsewhere it
            // falls through to the error, so "A===" fails at position 1.
            if (c == '=' && last && j >= 4 - padding) {
                v = 0;
            } else if (v < 0) {
                throw FormatError("Invalid base64 data at position " + std::to_string(i + j));
            }
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        // Four characters make 24 bits, taken from the top. Padding drops the bytes it stands for:
        // "TQ==" yields 0x4D alone.
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (!(last && padding == 2)) {
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        }
        if (!(last && padding >= 1)) {
            out.push_back(static_cast<std::uint8_t>(n));
        }
    }
    return out;
}

std::string base64encodedString(const ByteData& data) {
    std::string out(prefix);
    out += base64Encode(data.bytes().data(), data.size());
    out += suffix;
    return out;
}

ByteData base64DecodedNullSafeByteData(std::string_view text) {
    // The minimum is 8 + 12 = 20 characters, which leaves an empty middle and gives empty data.
    // The check also keeps the length below from wrapping around.
    if (text.size() < prefix.size() + suffix.size()) {
        throw FormatError("Invalid byte data text: shorter than " +
                          std::to_string(prefix.size() + suffix.size()) + " characters");
    }
    return ByteData(base64Decode(text.substr(prefix.size(), text.size() - prefix.size() - suffix.size())));
}

} // namespace corvane
