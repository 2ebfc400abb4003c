#pragma once

#include <simdjson.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A bit string: bit i is bit (7 - i mod 8) of byte i div 8, most significant bit first.
class Bit {
public:
    // The bits past the last one in the final byte are 0.
    explicit Bit(const std::vector<bool>& bits);

    // Binary form: 32-bit big-endian bit count, then the bit bytes up to the end of the array.
    static Bit fromBytes(std::span<const std::uint8_t> bytes);
    // "0110", or else a JSON array read like fromJson's list.
    static Bit fromText(std::string_view text);
    static Bit fromList(const std::vector<bool>& bits) { return Bit(bits); }
    // A JSON text, or a JSON array whose elements are true when they equal 1 or true.
    static Bit fromJson(const simdjson::dom::element& value);

    std::int64_t length() const { return length_; }
    const std::vector<std::uint8_t>& data() const { return data_; }

    std::vector<bool> toList() const;
    // One "0" or "1" per bit, bit 0 first.
    std::string toString() const;

    bool operator==(const Bit&) const = default;

private:
    Bit(std::int64_t length, std::vector<std::uint8_t> data)
        : length_(length)
        , data_(std::move(data)) {}
    static Bit fromJsonArray(const simdjson::dom::array& array);

    std::int64_t length_ = 0;
    std::vector<std::uint8_t> data_;
};

} // namespace corvane
