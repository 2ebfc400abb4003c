/*
 * Packs truth values into bytes and unpacks them again. Text and JSON input first become a
 * vector<bool> and go through the public constructor, while the binary form keeps the bytes it was
 * given. Reading bits back relies on data_ holding at least (length_ + 7) / 8 bytes, which both
 * routes ensure.
 */
#include "client/vectors/bit.h"

#include "client/vectors/big_endian_reader.h"
#include "client/vectors/vector_support.h"
#include "util/errors.h"

namespace corvane {

namespace {

bool isSet(const std::vector<std::uint8_t>& data, std::size_t bit) {
    // Bit 10 lies in byte 1 and is shifted right by 7 - 2 = 5 places.
    return (data[bit / 8] >> (7 - bit % 8)) & 1;
}

} // namespace

// The byte count rounds up: 9 bits take 16 / 8 = 2 bytes, and no bits take none.
Bit::Bit(const std::vector<bool>& bits)
    : length_(static_cast<std::int64_t>(bits.size()))
    , data_((bits.size() + 7) / 8, 0) {
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i]) {
            data_[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
    }
}

Bit Bit::fromBytes(std::span<const std::uint8_t> bytes) {
    BigEndianReader reader(bytes, "Bit");
    const std::int32_t length = reader.readInt32();
    if (length < 0) {
        throw FormatError("Invalid Bit length: " + std::to_string(length));
    }
    // The length is widened before 7 is added, so one near the 32-bit maximum does not overflow.
    reader.require((static_cast<std::size_t>(length) + 7) / 8);
    const auto rest = reader.rest();
    // Bytes beyond those the length needs are kept in data_; toList and toString read just the
    // first length_ bits.
    return Bit(length, std::vector<std::uint8_t>(rest.begin(), rest.end()));
}

Bit Bit::fromText(std::string_view text) {
    if (text.find_first_of("01") != std::string_view::npos) {
        if (text.find_first_not_of("01") != std::string_view::npos) {
            throw FormatError("Invalid bit string: " + std::string(text));
        }
        std::vector<bool> bits;
        bits.reserve(text.size());
        for (char c : text) {
            bits.push_back(c == '1');
        }
        return Bit(bits);
    }
    // A text with neither digit, such as "[true,false]", is read as JSON.
    simdjson::dom::parser parser;
    return fromJsonArray(vector_support::parseJsonArray(parser, text));
}

Bit Bit::fromJsonArray(const simdjson::dom::array& array) {
    std::vector<bool> bits;
    bits.reserve(array.size());
    for (simdjson::dom::element element : array) {
        bool set = false;
        switch (element.type()) {
        case simdjson::dom::element_type::BOOL:
            // The switch has settled the type, so value_unsafe needs no error check.
            set = element.get_bool().value_unsafe();
            break;
        case simdjson::dom::element_type::INT64:
            set = element.get_int64().value_unsafe() == 1;
            break;
        case simdjson::dom::element_type::DOUBLE:
            set = element.get_double().value_unsafe() == 1.0;
            break;
        default:
            // Strings, nulls and nested values count as a false bit instead of failing, so the bit
            // count equals the array's element count.
            break;
        }
        bits.push_back(set);
    }
    return Bit(bits);
}

Bit Bit::fromJson(const simdjson::dom::element& value) {
    if (value.is_string()) {
        return fromText(value.get_string().value_unsafe());
    }
    if (value.is_array()) {
        return fromJsonArray(value.get_array().value_unsafe());
    }
    vector_support::throwNoDeserialization(value);
}

std::vector<bool> Bit::toList() const {
    std::vector<bool> bits(static_cast<std::size_t>(length_));
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = isSet(data_, i);
    }
    return bits;
}

std::string Bit::toString() const {
    std::string text(static_cast<std::size_t>(length_), '0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isSet(data_, i)) {
            text[i] = '1';
        }
    }
    return text;
}

} // namespace corvane
