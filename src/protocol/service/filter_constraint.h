#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/filter_constraint_type.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One condition of a filter; value2 is the second bound of a range.
struct FilterConstraint : SerializableRecord<FilterConstraint> {
    static constexpr std::string_view className = "FilterConstraint";

    FilterConstraintType type = FilterConstraintType::equals;
    std::string column;
    std::string value;
    std::optional<std::string> value2;

    static const FieldTable<FilterConstraint>& fields();
};

} // namespace corvane
