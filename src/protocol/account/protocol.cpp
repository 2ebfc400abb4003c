#include "protocol/account/protocol.h"

#include "protocol/auth/protocol.h"

#include <string_view>

namespace corvane::account {

namespace {

constexpr std::string_view modulePrefix = "corvane_auth.";

} // namespace

const Protocol& Protocol::instance() {
    static const Protocol protocol;
    return protocol;
}

DecodedValue Protocol::deserialize(simdjson::dom::element value, const RequestedType& type) const {
    // Only a type the module does not know falls back; a bad value for a known type is the caller's.
    try {
        return auth::Protocol::instance().deserialize(value, type);
    } catch (const DeserializationTypeNotFoundException&) {
        return SerializationManager::deserialize(value, type);
    }
}

DecodedValue Protocol::deserializeByClassName(const ClassNameEnvelope& envelope) const {
    if (auto name = envelope.className(); name && name->starts_with(modulePrefix)) {
        return auth::Protocol::instance().deserializeByClassName(
            envelope.withClassName(std::string(name->substr(modulePrefix.size()))));
    }
    return SerializationManager::deserializeByClassName(envelope);
}

} // namespace corvane::account
