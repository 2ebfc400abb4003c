#pragma once

#include "client/serialization/decoded_value.h"
#include "client/serialization/serialization_manager.h"
#include "util/errors.h"

#include <simdjson.h>

#include <memory>
#include <string>
#include <string_view>

namespace corvane::sample {

// The body of an endpoint call: a JSON object of the arguments by name plus "method". Arguments
// are read through a protocol registry, the same rules the tool's own decoding follows.
class CallArguments {
public:
    // Throws FormatError for text that is no JSON, TypeError when it is no object or has no text
    // "method".
    explicit CallArguments(std::string_view body);
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    const std::string& method() const { return method_; }

    // The argument as T (a missing key reads as JSON null): std::optional<T> for optional values,
    // std::shared_ptr<Record> for a required record. Failures are the registry's TypeError and
    // FormatError, naming the argument.
    template <class T> T get(const SerializationManager& registry, std::string_view key) const {
        try {
            return registry.deserialize(element(key), requestedTypeOf<T>()).template as<T>();
        } catch (const Error& error) {
            throw TypeError("Invalid argument \"" + std::string(key) + "\": " + error.what());
        }
    }
    // A record argument that may be null or missing: a null pointer then.
    template <class R>
    std::shared_ptr<R> optionalRecord(const SerializationManager& registry, std::string_view key) const {
        auto value = get<std::optional<std::shared_ptr<R>>>(registry, key);
        return value ? *value : nullptr;
    }

private:
    simdjson::dom::element element(std::string_view key) const;

    simdjson::dom::parser parser_;
    simdjson::dom::parser nullParser_;
    simdjson::dom::object object_;
    simdjson::dom::element null_;
    std::string method_;
};

} // namespace corvane::sample
