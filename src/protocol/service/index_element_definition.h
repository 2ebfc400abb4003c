#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/index_element_definition_type.h"

#include <string>
#include <string_view>

namespace corvane {

// One element of an index: a column name or an expression.
struct IndexElementDefinition : SerializableRecord<IndexElementDefinition> {
    static constexpr std::string_view className = "IndexElementDefinition";

    IndexElementDefinitionType type = IndexElementDefinitionType::column;
    std::string definition;

    static const FieldTable<IndexElementDefinition>& fields();
};

} // namespace corvane
