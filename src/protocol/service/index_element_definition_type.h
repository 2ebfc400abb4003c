#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// Whether an index element is a column or an expression. Travels as its index.
enum class IndexElementDefinitionType { column, expression };

template <> struct EnumTraits<IndexElementDefinitionType> {
    static constexpr std::string_view name = "IndexElementDefinitionType";
    static constexpr EnumForm form = EnumForm::byIndex;
    static constexpr std::array<std::string_view, 2> names{"column", "expression"};
};

} // namespace corvane
