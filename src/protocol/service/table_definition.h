/*
 * Describes one table by its names and by lists of shared column, foreign key and index
 * definitions.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/column_definition.h"
#include "protocol/service/foreign_key_definition.h"
#include "protocol/service/index_definition.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// One database table: its columns, foreign keys and indexes.
struct TableDefinition : SerializableRecord<TableDefinition> {
    static constexpr std::string_view className = "TableDefinition";

    std::string name;
    // No value and an empty text are different states here, unlike in name and schema, which are
    // plain texts.
    std::optional<std::string> dartName;
    std::optional<std::string> module;
    std::string schema;
    std::optional<std::string> tableSpace;
    std::vector<std::shared_ptr<ColumnDefinition>> columns;
    std::vector<std::shared_ptr<ForeignKeyDefinition>> foreignKeys;
    std::vector<std::shared_ptr<IndexDefinition>> indexes;
    // Has three states: true, false and no value, so test for a value before reading the flag.
    std::optional<bool> managed;

    static const FieldTable<TableDefinition>& fields();
};

} // namespace corvane
