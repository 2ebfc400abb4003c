#pragma once

#include <string>
#include <string_view>

namespace corvane {

// A UUID held as its canonical lower-case text (8-4-4-4-12 hexadecimal digits).
class UuidValue {
public:
    UuidValue(); // the nil UUID

    // Lower-cases and validates: the nil UUID, or five hexadecimal groups with version digit 0..8 and
    // variant digit 8, 9, a or b. Throws FormatError otherwise.
    static UuidValue fromString(std::string_view text);

    const std::string& toString() const { return text_; }

    auto operator<=>(const UuidValue&) const = default;

private:
    explicit UuidValue(std::string text)
        : text_(std::move(text)) {}

    std::string text_;
};

} // namespace corvane
