#pragma once

#include "client/serialization/serialization_manager.h"
#include "client/serialization/type_readers.h"

namespace corvane::service {

// The registry of the service protocol: reads the records and enumerations a project's server
// exchanges by requested type and by class name, and hands everything else to the base rules.
//   auto result = Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(body);
class Protocol : public SerializationManager {
public:
    // The one shared instance, created on first use.
    static const Protocol& instance();

    // In this order, the first match deciding: a registered type plain or nullable, a registered
    // list type, Map<String, String>?, then the base value kinds.
    DecodedValue deserialize(simdjson::dom::element value, const RequestedType& type) const override;
    // A registered class name reads "data" as that type; anything else goes to the base rules.
    DecodedValue deserializeByClassName(const ClassNameEnvelope& envelope) const override;

protected:
    // A session log answer (SessionLogResult) is read a session at a time.
    std::optional<LongAnswer> longAnswerOf(const RequestedType& type) const override;

private:
    Protocol();

    TypeReaders readers_;
};

} // namespace corvane::service
