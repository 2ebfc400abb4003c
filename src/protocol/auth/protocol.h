#pragma once

#include "client/serialization/serialization_manager.h"

namespace corvane::auth {

// The account module registry: the records of the account service's module, their nullable forms
// and List<String>; everything else goes to the base rules. One shared instance per program.
class Protocol : public SerializationManager {
public:
    static const Protocol& instance();

    DecodedValue deserialize(simdjson::dom::element value, const RequestedType& type) const override;
    DecodedValue deserializeByClassName(const ClassNameEnvelope& envelope) const override;

private:
    Protocol() = default;
};

} // namespace corvane::auth
