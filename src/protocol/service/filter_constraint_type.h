/*
 * Lists the comparisons and gives the serializer their names and wire form, enumerators and names
 * pairing up by position.
 */
#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// The comparison a filter constraint applies to its column. Travels as its index.
enum class FilterConstraintType {
    // Positions are the wire values, from equals = 0 to isNotNull = 13, so inserting or reordering
    // an enumerator renumbers those after it.
    equals,
    notEquals,
    like,
    iLike,
    notLike,
    notILike,
    lessThan,
    lessThanOrEquals,
    greaterThan,
    greaterThanOrEquals,
    between,
    inThePast,
    isNull,
    isNotNull
};

template <> struct EnumTraits<FilterConstraintType> {
    static constexpr std::string_view name = "FilterConstraintType";
    static constexpr EnumForm form = EnumForm::byIndex;
    // Kept in enumerator order: entry 10 is "between", matching the value of between.
    static constexpr std::array<std::string_view, 14> names{
        "equals",      "notEquals",
        "like",        "iLike",
        "notLike",     "notILike",
        "lessThan",    "lessThanOrEquals",
        "greaterThan", "greaterThanOrEquals",
        "between",     "inThePast",
        "isNull",      "isNotNull",
    };
};

} // namespace corvane
