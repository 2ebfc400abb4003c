#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// The kind of risk a migration warning reports. Travels as its name.
enum class DatabaseMigrationWarningType { tableDropped, columnDropped, notNullAdded, uniqueIndexCreated };

template <> struct EnumTraits<DatabaseMigrationWarningType> {
    static constexpr std::string_view name = "DatabaseMigrationWarningType";
    static constexpr EnumForm form = EnumForm::byName;
    static constexpr std::array<std::string_view, 4> names{
        "tableDropped",
        "columnDropped",
        "notNullAdded",
        "uniqueIndexCreated",
    };
};

} // namespace corvane
