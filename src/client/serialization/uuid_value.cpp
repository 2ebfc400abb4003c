/*
 * Lower-cases a copy of the text and validates that copy, so the same UUID compares equal whatever
 * case it came in. The error message quotes the text as it was given.
 */
#include "client/serialization/uuid_value.h"

#include "util/errors.h"

namespace corvane {

namespace {

constexpr std::string_view nilText = "00000000-0000-0000-0000-000000000000";

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isValid(const std::string& t) {
    // The nil text has to pass here, since its variant digit 0 would fail the last test.
    if (t == nilText) {
        return true;
    }
    if (t.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !isHex(t[i])) {
            return false;
        }
    }
    // The groups start at 0, 9, 14, 19 and 24, so these are the first digits of the third and
    // fourth groups.
    const char version = t[14];
    const char variant = t[19];
    return version >= '0' && version <= '8' &&
           (variant == '8' || variant == '9' || variant == 'a' || variant == 'b');
}

} // namespace

UuidValue::UuidValue()
    : text_(nilText) {}

UuidValue UuidValue::fromString(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (!isValid(lower)) {
        throw FormatError("Invalid UUID: " + std::string(text));
    }
    return UuidValue(std::move(lower));
}

} // namespace corvane
