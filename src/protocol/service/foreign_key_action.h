#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// What the database does with referencing rows when the referenced row changes. Travels as its index.
enum class ForeignKeyAction { setNull, setDefault, restrict, noAction, cascade };

template <> struct EnumTraits<ForeignKeyAction> {
    static constexpr std::string_view name = "ForeignKeyAction";
    static constexpr EnumForm form = EnumForm::byIndex;
    static constexpr std::array<std::string_view, 5> names{
        "setNull", "setDefault", "restrict", "noAction", "cascade",
    };
};

} // namespace corvane
