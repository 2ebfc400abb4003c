/*
 * Walks a byte span front to back, building each number from its most significant byte down. The
 * signed and float reads reinterpret the bits of the unsigned read of the same width, so the
 * length check and the advance sit in readUnsigned alone. The span is not owned: its bytes must
 * outlive the reader.
 */
#include "client/vectors/big_endian_reader.h"

#include "util/errors.h"

#include <bit>

namespace corvane {

BigEndianReader::BigEndianReader(std::span<const std::uint8_t> bytes, std::string_view kind)
    : bytes_(bytes)
    , kind_(kind) {}

void BigEndianReader::require(std::size_t count) const {
    // position_ never passes the size, so this cannot wrap, and the comparison below avoids an
    // overflowing position_ + count.
    std::size_t remaining = bytes_.size() - position_;
    if (count > remaining) {
        throw FormatError("Truncated " + kind_ + " data: expected at least " +
                          std::to_string(position_ + count) + " bytes, got " + std::to_string(bytes_.size()));
    }
}

std::uint64_t BigEndianReader::readUnsigned(std::size_t width) {
    require(width);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // Bytes 01 02 give 0x01, then 0x0102, which is 258.
        value = (value << 8) | bytes_[position_ + i];
    }
    position_ += width;
    return value;
}

std::uint16_t BigEndianReader::readUint16() {
    return static_cast<std::uint16_t>(readUnsigned(2));
}

std::int16_t BigEndianReader::readInt16() {
    return std::bit_cast<std::int16_t>(readUint16());
}

std::uint32_t BigEndianReader::readUint32() {
    return static_cast<std::uint32_t>(readUnsigned(4));
}

std::int32_t BigEndianReader::readInt32() {
    return std::bit_cast<std::int32_t>(readUint32());
}

float BigEndianReader::readFloat32() {
    return std::bit_cast<float>(readUint32());
}

} // namespace corvane
