/*
 * Defines a column record that combines a ColumnType with nullability and optional details.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/column_type.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One column of a table.
struct ColumnDefinition : SerializableRecord<ColumnDefinition> {
    static constexpr std::string_view className = "ColumnDefinition";

    std::string name;
    // The default is the enumerator with index 0.
    ColumnType columnType = ColumnType::text;
    bool isNullable = false;
    std::optional<std::string> columnDefault;
    std::optional<std::string> dartType;
    // Empty when no dimension is given, which keeps that case apart from a dimension of 0.
    std::optional<std::int64_t> vectorDimension;

    static const FieldTable<ColumnDefinition>& fields();
};

} // namespace corvane
