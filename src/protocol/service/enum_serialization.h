#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// How a generated enumeration travels on the wire: by name or by index. Travels as its index.
enum class EnumSerialization { byName, byIndex };

template <> struct EnumTraits<EnumSerialization> {
    static constexpr std::string_view name = "EnumSerialization";
    static constexpr EnumForm form = EnumForm::byIndex;
    static constexpr std::array<std::string_view, 2> names{"byName", "byIndex"};
};

} // namespace corvane
