#pragma once

#include "client/serialization/serialization_manager.h"

namespace corvane::account {

// The account client's registry. It has no types of its own: requested types go to the account
// module registry first, and envelopes whose class name carries the module prefix "corvane_auth."
// go there without it. One shared instance per program.
class Protocol : public SerializationManager {
public:
    static const Protocol& instance();

    DecodedValue deserialize(simdjson::dom::element value, const RequestedType& type) const override;
    DecodedValue deserializeByClassName(const ClassNameEnvelope& envelope) const override;

private:
    Protocol() = default;
};

} // namespace corvane::account
