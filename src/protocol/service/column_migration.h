/*
 * Describes a column change through independent flags and an optional value.
 */
#pragma once

#include "client/serialization/serializable_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The changes a migration makes to one column.
struct ColumnMigration : SerializableRecord<ColumnMigration> {
    static constexpr std::string_view className = "ColumnMigration";

    std::string columnName;
    bool addNullable = false;
    bool removeNullable = false;
    bool changeDefault = false;
    // An empty value alone does not say whether the default changes; changeDefault carries that.
    std::optional<std::string> newDefault;

    static const FieldTable<ColumnMigration>& fields();
};

} // namespace corvane
