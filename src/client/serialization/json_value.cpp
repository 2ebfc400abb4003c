#include "client/serialization/json_value.h"

#include "util/real_text.h"

namespace corvane {

JsonValue::JsonValue(JsonArray value)
    : storage_(std::move(value)) {}

JsonValue::JsonValue(JsonObject value)
    : storage_(std::move(value)) {}

std::string JsonValue::toCompactString() const {
    std::string out;
    writeCompact(out);
    return out;
}

void writeJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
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

void JsonValue::writeCompact(std::string& out) const {
    struct Writer {
        std::string& out;
        void operator()(std::nullptr_t) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(std::int64_t i) const { out += std::to_string(i); }
        void operator()(double d) const { out += formatReal(d); }
        void operator()(const std::string& s) const { writeJsonString(out, s); }
        void operator()(const JsonArray& array) const {
            out += '[';
            bool first = true;
            for (const auto& element : array) {
                if (!first) {
                    out += ',';
                }
                first = false;
                element.writeCompact(out);
            }
            out += ']';
        }
        void operator()(const JsonObject& object) const {
            out += '{';
            bool first = true;
            for (const auto& member : object) {
                if (!first) {
                    out += ',';
                }
                first = false;
                writeJsonString(out, member.key);
                out += ':';
                member.value.writeCompact(out);
            }
            out += '}';
        }
    };
    std::visit(Writer{out}, storage_);
}

} // namespace corvane
