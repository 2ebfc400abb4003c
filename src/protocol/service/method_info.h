#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// An endpoint method, by endpoint and method name.
struct MethodInfo : SerializableRecord<MethodInfo> {
    static constexpr std::string_view className = "MethodInfo";

    std::optional<std::int64_t> id;
    std::string endpoint;
    std::string method;

    static const FieldTable<MethodInfo>& fields();
};

} // namespace corvane
