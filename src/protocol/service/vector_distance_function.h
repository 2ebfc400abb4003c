#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// The distance a vector index orders by. Travels as its name.
enum class VectorDistanceFunction { l2, innerProduct, cosine, l1, hamming, jaccard };

template <> struct EnumTraits<VectorDistanceFunction> {
    static constexpr std::string_view name = "VectorDistanceFunction";
    static constexpr EnumForm form = EnumForm::byName;
    static constexpr std::array<std::string_view, 6> names{
        "l2", "innerProduct", "cosine", "l1", "hamming", "jaccard",
    };
};

} // namespace corvane
