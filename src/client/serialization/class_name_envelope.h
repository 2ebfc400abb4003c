#pragma once

#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A JSON object {"className": <type name>, "data": <the value's JSON>}, as servers send exception
// records in error bodies. A registry that resolves prefixed names passes on a renamed copy.
class ClassNameEnvelope {
public:
    explicit ClassNameEnvelope(simdjson::dom::object object);

    // The "className" entry when it is a text.
    std::optional<std::string_view> className() const;
    // The class name for messages: the text, or the entry's JSON ("5"), or "null" when missing.
    std::string classNameForMessage() const;
    // The "data" entry; JSON null when missing.
    simdjson::dom::element data() const;

    ClassNameEnvelope withClassName(std::string className) const;

private:
    std::optional<simdjson::dom::element> classNameValue_;
    std::optional<std::string> renamed_;
    std::optional<simdjson::dom::element> data_;
};

} // namespace corvane
