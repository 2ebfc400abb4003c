#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// The kind of one migration step. Travels as its name.
enum class DatabaseMigrationActionType { createTable, createTableIfNotExists, deleteTable, alterTable };

template <> struct EnumTraits<DatabaseMigrationActionType> {
    static constexpr std::string_view name = "DatabaseMigrationActionType";
    static constexpr EnumForm form = EnumForm::byName;
    static constexpr std::array<std::string_view, 4> names{
        "createTable",
        "createTableIfNotExists",
        "deleteTable",
        "alterTable",
    };
};

} // namespace corvane
