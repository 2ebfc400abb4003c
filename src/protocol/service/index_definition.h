/*
 * Data record for an index: its elements in order, its flags and a set of optional settings, with
 * fields() giving the serialization keys.
 */
#pragma once

#include "client/serialization/ordered_map.h"
#include "client/serialization/serializable_record.h"
#include "protocol/service/column_type.h"
#include "protocol/service/index_element_definition.h"
#include "protocol/service/vector_distance_function.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// An index of a table, with the options of vector indexes.
struct IndexDefinition : SerializableRecord<IndexDefinition> {
    static constexpr std::string_view className = "IndexDefinition";

    std::string indexName;
    std::optional<std::string> tableSpace;
    // The order of a vector is kept. Copies of the definition share these element objects.
    std::vector<std::shared_ptr<IndexElementDefinition>> elements;
    std::string type;
    bool isUnique = false;
    bool isPrimary = false;
    std::optional<std::string> predicate;
    std::optional<VectorDistanceFunction> vectorDistanceFunction;
    std::optional<ColumnType> vectorColumnType;
    // No map and an empty map are two different states here, so test the optional before looking
    // up a parameter.
    std::optional<OrderedMap<std::string, std::string>> parameters;

    static const FieldTable<IndexDefinition>& fields();
};

} // namespace corvane
