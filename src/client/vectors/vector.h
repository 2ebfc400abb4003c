#pragma once

#include <simdjson.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A vector of single-precision reals as a database column stores it, held as doubles.
class Vector {
public:
    explicit Vector(std::vector<double> values)
        : values_(std::move(values)) {}

    // Binary form: 16-bit dimension count, 16-bit unused (0), one 32-bit real per dimension; big-endian.
    static Vector fromBytes(std::span<const std::uint8_t> bytes);
    // A JSON array of reals as text.
    static Vector fromText(std::string_view text);
    static Vector fromList(std::vector<double> values) { return Vector(std::move(values)); }
    // A JSON text or a JSON array of reals; any other kind has no reading rule.
    static Vector fromJson(const simdjson::dom::element& value);

    const std::vector<double>& toList() const { return values_; }
    // "[1.0, 2.5]"
    std::string toString() const;

    // Element by element, so a value holding not-a-number never equals anything.
    bool operator==(const Vector&) const = default;

private:
    std::vector<double> values_;
};

} // namespace corvane
