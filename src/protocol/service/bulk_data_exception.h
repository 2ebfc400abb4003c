#pragma once

#include "client/serialization/serializable_exception.h"
#include "client/serialization/serializable_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A failed bulk data operation, with the query when there was one. Servers send it in
// error bodies instead of a result.
struct BulkDataException : SerializableRecord<BulkDataException>, SerializableException {
    static constexpr std::string_view className = "BulkDataException";

    std::string message;
    std::optional<std::string> query;

    static const FieldTable<BulkDataException>& fields();
};

} // namespace corvane
