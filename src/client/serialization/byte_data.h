#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// An immutable run of bytes, written on the wire as "decode('<base64>', 'base64')".
class ByteData {
public:
    ByteData() = default;
    explicit ByteData(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool isEmpty() const { return bytes_.empty(); }

    bool operator==(const ByteData&) const = default;

private:
    std::vector<std::uint8_t> bytes_;
};

// "decode('" + standard padded base64 of the bytes + "', 'base64')".
std::string base64encodedString(const ByteData& data);

// The inverse: drops the first 8 and the last 12 characters unseen and base64-decodes the rest.
// Throws FormatError when the text is too short or the rest is not padded standard base64.
ByteData base64DecodedNullSafeByteData(std::string_view text);

// Plain RFC 4648 base64 with padding, shared with the byte-data form.
std::string base64Encode(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> base64Decode(std::string_view text); // FormatError on bad input

} // namespace corvane
