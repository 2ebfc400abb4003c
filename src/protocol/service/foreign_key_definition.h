#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/foreign_key_action.h"
#include "protocol/service/foreign_key_match_type.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A foreign key of a table; actions and match type left unset are left out.
struct ForeignKeyDefinition : SerializableRecord<ForeignKeyDefinition> {
    static constexpr std::string_view className = "ForeignKeyDefinition";

    std::string constraintName;
    std::vector<std::string> columns;
    std::string referenceTable;
    std::string referenceTableSchema;
    std::vector<std::string> referenceColumns;
    std::optional<ForeignKeyAction> onUpdate;
    std::optional<ForeignKeyAction> onDelete;
    std::optional<ForeignKeyMatchType> matchType;

    static const FieldTable<ForeignKeyDefinition>& fields();
};

} // namespace corvane
