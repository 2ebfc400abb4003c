#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/table_definition.h"

#include <memory>
#include <string>
#include <string_view>

namespace corvane {

// The rows of one table as text, with the table's definition.
struct BulkData : SerializableRecord<BulkData> {
    static constexpr std::string_view className = "BulkData";

    std::shared_ptr<TableDefinition> tableDefinition;
    std::string data;

    static const FieldTable<BulkData>& fields();
};

} // namespace corvane
