#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

// One YAML value with its scalars already resolved by YAML 1.2's core schema: plain scalars become
// null, booleans, integers, reals or texts; quoted and block scalars always stay texts, so a quoted
// "8080" is a text and not an integer. Mappings keep their key order.
class YamlValue {
public:
    enum class Kind { null, boolean, integer, real, text, map, list };
    using Entry = std::pair<YamlValue, YamlValue>;

    YamlValue() = default; // null
    static YamlValue boolean(bool value);
    static YamlValue integer(std::int64_t value);
    static YamlValue real(double value);
    static YamlValue text(std::string value);
    static YamlValue map();
    static YamlValue list();

    // Parses one YAML document. An empty text gives null. fileName only goes into messages.
    // Throws YamlSyntaxException with the reader's message and position.
    static YamlValue parse(std::string_view source, const std::string& fileName = {});

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::null; }
    bool isBool() const { return kind_ == Kind::boolean; }
    bool isInt() const { return kind_ == Kind::integer; }
    bool isDouble() const { return kind_ == Kind::real; }
    bool isText() const { return kind_ == Kind::text; }
    bool isMap() const { return kind_ == Kind::map; }
    bool isList() const { return kind_ == Kind::list; }

    // The type names used in messages: int, double, String, bool, Null, Map, List.
    static std::string_view typeName(Kind kind);
    std::string_view typeName() const { return typeName(kind_); }

    // Typed access; a value of another kind throws TypeError ("Expected int, got String.").
    bool asBool() const;
    std::int64_t asInt() const;
    double asDouble() const;
    const std::string& asText() const;
    const std::vector<YamlValue>& items() const;
    const std::vector<Entry>& entries() const;

    // The value under a text key of a mapping, or nullptr when there is none (or this is no mapping).
    const YamlValue* find(std::string_view key) const;
    // Replaces the value under a text key, or appends the entry. Only for mappings.
    void set(const std::string& key, YamlValue value);
    // Appends an entry under any key, without looking for an equal one. Only for mappings.
    void appendEntry(YamlValue key, YamlValue value);
    // Appends an item. Only for lists.
    void append(YamlValue item);

    // A readable one-line form for messages: scalars as written in a document, collections as
    // [a, b] and {k: v}.
    std::string toText() const;

    friend bool operator==(const YamlValue&, const YamlValue&) = default;

private:
    Kind kind_ = Kind::null;
    bool bool_ = false;
    std::int64_t int_ = 0;
    double real_ = 0;
    std::string text_;
    std::vector<YamlValue> items_;
    std::vector<Entry> entries_;
};

} // namespace corvane
