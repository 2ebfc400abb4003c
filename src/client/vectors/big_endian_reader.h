#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

// Reads the big-endian numbers of a vector's binary form. Every read checks the remaining length first,
// so a truncated array fails with a FormatError naming the kind instead of reading past its end.
class BigEndianReader {
public:
    BigEndianReader(std::span<const std::uint8_t> bytes, std::string_view kind);

    std::uint16_t readUint16();
    std::int16_t readInt16();
    std::uint32_t readUint32();
    std::int32_t readInt32();
    float readFloat32();

    // Fails unless at least count more bytes follow.
    void require(std::size_t count) const;
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(position_); }

private:
    std::uint64_t readUnsigned(std::size_t width);

    std::span<const std::uint8_t> bytes_;
    std::string kind_;
    std::size_t position_ = 0;
};

} // namespace corvane
