/*
 * Gives checked access to a JsonValue and writes it as compact JSON text. The kind tag decides
 * which member holds the value, so accessors test it first and the writer switches on it. Writing
 * recurses through arrays and objects, appending to one shared string, and escapes keys and text
 * values with the same function.
 */
#include "client/serialization/json_value.h"

#include "util/errors.h"
#include "util/real_text.h"

namespace corvane {

// Members of the other kinds keep their defaults, so without this check asInt on a string would
// quietly return 0.
void JsonValue::requireKind(Kind kind) const {
    if (kind_ != kind) {
        throw StateError("The JSON value is not of the requested kind");
    }
}

bool JsonValue::asBool() const {
    requireKind(Kind::boolean);
    return bool_;
}

std::int64_t JsonValue::asInt() const {
    requireKind(Kind::integer);
    return int_;
}

double JsonValue::asDouble() const {
    requireKind(Kind::real);
    return double_;
}

const std::string& JsonValue::asString() const {
    requireKind(Kind::string);
    return string_;
}

const JsonArray& JsonValue::asArray() const {
    requireKind(Kind::array);
    return array_;
}

// The mutable form lets a caller move the elements out, as ListJsonExtension::toJson does.
JsonArray& JsonValue::asArray() {
    requireKind(Kind::array);
    return array_;
}

const JsonObject& JsonValue::asObject() const {
    requireKind(Kind::object);
    return object_;
}

JsonObject& JsonValue::asObject() {
    requireKind(Kind::object);
    return object_;
}

std::string JsonValue::toCompactString() const {
    std::string out;
    writeCompact(out);
    return out;
}

void writeJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and pass
        // the control character test below. As unsigned they are copied through unchanged.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Appends to out without clearing it. If a nested real throws, the text written before it stays in
// out.
void JsonValue::writeCompact(std::string& out) const {
    switch (kind_) {
    case Kind::null:
        out += "null";
        break;
    case Kind::boolean:
        out += bool_ ? "true" : "false";
        break;
    case Kind::integer:
        out += std::to_string(int_);
        break;
    case Kind::real:
        out += formatReal(double_);
        break;
    case Kind::string:
        writeJsonString(out, string_);
        break;
    case Kind::array:
        out += '[';
        for (std::size_t i = 0; i < array_.size(); ++i) {
            // The comma goes before every element but the first, so an empty array gives [] and no
            // comma trails.
            if (i > 0) {
                out += ',';
            }
            array_[i].writeCompact(out);
        }
        out += ']';
        break;
    case Kind::object:
        out += '{';
        for (std::size_t i = 0; i < object_.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            // Members go out in stored order, and a repeated key is written again rather than
            // merged.
            writeJsonString(out, object_[i].key);
            out += ':';
            object_[i].value.writeCompact(out);
        }
        out += '}';
        break;
    }
}

} // namespace corvane
