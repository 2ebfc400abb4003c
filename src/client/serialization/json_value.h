#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace corvane {

class JsonValue;
struct JsonMember;

// Whole numbers of any width, but not bool. Headers here avoid <concepts> and <compare>: Qt 6.4's moc,
// which reads the includes of every test, cannot parse them (<string> brings <compare> to the compiler).
template <class I>
concept WholeNumber = std::is_integral_v<I> && !std::is_same_v<I, bool>;

using JsonArray = std::vector<JsonValue>;
// Members keep the order they were added in: the wire's field order is the record table's order.
using JsonObject = std::vector<JsonMember>;

// A JSON value built for writing. Reading goes through simdjson's DOM instead; this type exists
// because the wire needs exact forms (key order, reals with ".0") that we write ourselves.
class JsonValue {
public:
    using Storage =
        std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonArray, JsonObject>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value)
        : storage_(value) {}
    template <WholeNumber I>
    JsonValue(I value)
        : storage_(static_cast<std::int64_t>(value)) {}
    JsonValue(double value)
        : storage_(value) {}
    JsonValue(std::string value)
        : storage_(std::move(value)) {}
    JsonValue(std::string_view value)
        : storage_(std::string(value)) {}
    JsonValue(const char* value)
        : storage_(std::string(value)) {}
    JsonValue(JsonArray value);
    JsonValue(JsonObject value);

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(storage_); }
    bool isObject() const { return std::holds_alternative<JsonObject>(storage_); }
    bool isArray() const { return std::holds_alternative<JsonArray>(storage_); }
    const Storage& storage() const { return storage_; }
    Storage& storage() { return storage_; }

    // The compact text: no white space between tokens. Throws ArgumentError for a non-finite real.
    std::string toCompactString() const;
    void writeCompact(std::string& out) const;

private:
    Storage storage_;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// Appends text as a JSON string literal with the standard escapes.
void writeJsonString(std::string& out, std::string_view text);

} // namespace corvane
