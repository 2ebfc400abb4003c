#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// A row written and read back to test the database connection.
struct ReadWriteTestEntry : SerializableRecord<ReadWriteTestEntry> {
    static constexpr std::string_view className = "ReadWriteTestEntry";

    std::optional<std::int64_t> id;
    std::int64_t number = 0;

    static const FieldTable<ReadWriteTestEntry>& fields();
};

} // namespace corvane
