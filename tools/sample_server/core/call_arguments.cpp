/*
 * Parses a call's body once, in the constructor, and keeps the parsed tree so that later argument
 * reads are key lookups in it. The constructor also prepares a JSON null that stands for missing
 * keys.
 */
#include "sample_server/core/call_arguments.h"

#include "client/serialization/json_read.h"
#include "util/errors.h"

namespace corvane::sample {

CallArguments::CallArguments(std::string_view body) {
    // The null comes from a second parser because a simdjson parser reuses its storage: parsing
    // the body with the same one would invalidate null_.
    if (nullParser_.parse(simdjson::padded_string(std::string_view("null"))).get(null_) !=
        simdjson::SUCCESS) {
        throw StateError("JSON reader failure");
    }
    simdjson::dom::element root;
    if (const auto error = parser_.parse(simdjson::padded_string(body)).get(root);
        error != simdjson::SUCCESS) {
        throw FormatError(std::string("The body is no JSON: ") + simdjson::error_message(error));
    }
    object_ = readJsonObject(root);
    simdjson::dom::element method;
    if (object_["method"].get(method) != simdjson::SUCCESS) {
        throw TypeError("The body has no \"method\"");
    }
    method_ = std::string(readJsonString(method, "method"));
}

simdjson::dom::element CallArguments::element(std::string_view key) const {
    simdjson::dom::element value;
    if (object_.at_key(key).get(value) != simdjson::SUCCESS) {
        return null_;
    }
    return value;
}

} // namespace corvane::sample
