#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// How a multi-column foreign key matches rows that hold nulls. Travels as its index.
enum class ForeignKeyMatchType { full, partial, simple };

template <> struct EnumTraits<ForeignKeyMatchType> {
    static constexpr std::string_view name = "ForeignKeyMatchType";
    static constexpr EnumForm form = EnumForm::byIndex;
    static constexpr std::array<std::string_view, 3> names{"full", "partial", "simple"};
};

} // namespace corvane
