#pragma once

#include "client/serialization/serializable_exception.h"
#include "client/serialization/serializable_record.h"

#include <string>
#include <string_view>

namespace corvane {

// A server's refusal to give access, sent in an error body.
struct AccessDeniedException : SerializableRecord<AccessDeniedException>, SerializableException {
    static constexpr std::string_view className = "AccessDeniedException";

    std::string message;

    static const FieldTable<AccessDeniedException>& fields();
};

} // namespace corvane
