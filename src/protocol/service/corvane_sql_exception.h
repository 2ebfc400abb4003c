#pragma once

#include "client/serialization/serializable_exception.h"
#include "client/serialization/serializable_record.h"

#include <string>
#include <string_view>

namespace corvane {

// A database failure a server sends in an error body.
struct CorvaneSqlException : SerializableRecord<CorvaneSqlException>, SerializableException {
    static constexpr std::string_view className = "CorvaneSqlException";

    std::string message; // the database's error text
    std::string sql;     // the statement that failed

    static const FieldTable<CorvaneSqlException>& fields();
};

} // namespace corvane
