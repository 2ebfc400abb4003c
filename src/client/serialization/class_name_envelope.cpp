/*
 * Picks the two entries out of a parsed JSON object and answers for missing or ill-typed ones. The
 * elements point into the parser's document, so the envelope must not outlive it.
 */
#include "client/serialization/class_name_envelope.h"

namespace corvane {

namespace {

simdjson::dom::element nullElement() {
    // Parsed once and only read afterwards.
    static simdjson::dom::parser parser;
    // The element points into the parser, so both are static.
    static const simdjson::dom::element element = parser.parse(std::string_view("null")).value();
    return element;
}

} // namespace

ClassNameEnvelope::ClassNameEnvelope(simdjson::dom::object object) {
    simdjson::dom::element value;
    if (object.at_key("className").get(value) == simdjson::SUCCESS) {
        classNameValue_ = value;
    }
    if (object.at_key("data").get(value) == simdjson::SUCCESS) {
        data_ = value;
    }
}

std::optional<std::string_view> ClassNameEnvelope::className() const {
    // A new name wins over the one in the JSON. The returned view then points into this envelope
    // and must not outlive it.
    if (renamed_) {
        return std::string_view(*renamed_);
    }
    std::string_view text;
    if (classNameValue_ && classNameValue_->get_string().get(text) == simdjson::SUCCESS) {
        return text;
    }
    return std::nullopt;
}

std::string ClassNameEnvelope::classNameForMessage() const {
    if (auto text = className()) {
        return std::string(*text);
    }
    return classNameValue_ ? simdjson::minify(*classNameValue_) : std::string("null");
}

simdjson::dom::element ClassNameEnvelope::data() const {
    return data_ ? *data_ : nullElement();
}

// The copy shares the data element and leaves the original's name as it was.
ClassNameEnvelope ClassNameEnvelope::withClassName(std::string className) const {
    ClassNameEnvelope copy = *this;
    copy.renamed_ = std::move(className);
    return copy;
}

} // namespace corvane
