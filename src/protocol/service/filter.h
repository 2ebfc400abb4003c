/*
 * Data record joining a table name with the conditions on it; fields() supplies its serialization
 * keys.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/filter_constraint.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A named filter over one table.
struct Filter : SerializableRecord<Filter> {
    static constexpr std::string_view className = "Filter";

    std::string name;
    std::string table;
    // Copying a Filter copies the pointers, so both copies share the same constraint objects.
    std::vector<std::shared_ptr<FilterConstraint>> constraints;

    static const FieldTable<Filter>& fields();
};

} // namespace corvane
