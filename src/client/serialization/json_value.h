#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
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
// (Plain members rather than a std::variant: a variant cannot hold vectors of the still
// incomplete JsonValue and JsonMember under every standard library.)
class JsonValue {
public:
    enum class Kind { null, boolean, integer, real, string, array, object };

    JsonValue();
    JsonValue(std::nullptr_t);
    JsonValue(bool value);
    template <WholeNumber I> JsonValue(I value);
    JsonValue(double value);
    JsonValue(std::string value);
    JsonValue(std::string_view value);
    JsonValue(const char* value);
    JsonValue(JsonArray value);
    JsonValue(JsonObject value);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::null; }
    bool isObject() const { return kind_ == Kind::object; }
    bool isArray() const { return kind_ == Kind::array; }

    // The value of each kind; StateError when the value is of another kind.
    bool asBool() const;
    std::int64_t asInt() const;
    double asDouble() const;
    const std::string& asString() const;
    const JsonArray& asArray() const;
    JsonArray& asArray();
    const JsonObject& asObject() const;
    JsonObject& asObject();

    // The compact text: no white space between tokens. Throws ArgumentError for a non-finite real.
    std::string toCompactString() const;
    void writeCompact(std::string& out) const;

private:
    void requireKind(Kind kind) const;

    Kind kind_ = Kind::null;
    bool bool_ = false;
    std::int64_t int_ = 0;
    double double_ = 0;
    std::string string_;
    JsonArray array_;
    JsonObject object_;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// Defined here, where JsonMember is complete.
inline JsonValue::JsonValue() = default;
inline JsonValue::JsonValue(std::nullptr_t) {}
inline JsonValue::JsonValue(bool value)
    : kind_(Kind::boolean)
    , bool_(value) {}
template <WholeNumber I>
JsonValue::JsonValue(I value)
    : kind_(Kind::integer)
    , int_(static_cast<std::int64_t>(value)) {}
inline JsonValue::JsonValue(double value)
    : kind_(Kind::real)
    , double_(value) {}
inline JsonValue::JsonValue(std::string value)
    : kind_(Kind::string)
    , string_(std::move(value)) {}
inline JsonValue::JsonValue(std::string_view value)
    : kind_(Kind::string)
    , string_(value) {}
inline JsonValue::JsonValue(const char* value)
    : kind_(Kind::string)
    , string_(value) {}
inline JsonValue::JsonValue(JsonArray value)
    : kind_(Kind::array)
    , array_(std::move(value)) {}
inline JsonValue::JsonValue(JsonObject value)
    : kind_(Kind::object)
    , object_(std::move(value)) {}

// Appends text as a JSON string literal with the standard escapes.
void writeJsonString(std::string& out, std::string_view text);

} // namespace corvane
