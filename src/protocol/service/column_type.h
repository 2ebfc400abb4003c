/*
 * Defines the column types and the traits that describe how they are serialized, by position
 * rather than by name.
 */
#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// The database type of a column. Travels as its index.
enum class ColumnType {
    text,
    boolean,
    integer,
    doublePrecision,
    timestampWithoutTimeZone,
    bytea,
    bigint,
    uuid,
    json,
    unknown,
    vector,
    halfvec,
    sparsevec,
    bit
};

template <> struct EnumTraits<ColumnType> {
    static constexpr std::string_view name = "ColumnType";
    static constexpr EnumForm form = EnumForm::byIndex;
    // Names stand in enumerator order, from text at 0 to bit at 13. Inserting a type before json
    // would move json from 8 to 9 and change its serialized value.
    static constexpr std::array<std::string_view, 14> names{
        "text",
        "boolean",
        "integer",
        "doublePrecision",
        "timestampWithoutTimeZone",
        "bytea",
        "bigint",
        "uuid",
        "json",
        "unknown",
        "vector",
        "halfvec",
        "sparsevec",
        "bit",
    };
};

} // namespace corvane
