#pragma once

#include "client/serialization/serializable_record.h"

#include <string>
#include <string_view>

namespace corvane {

// One column header of a bulk query result.
struct BulkQueryColumnDescription : SerializableRecord<BulkQueryColumnDescription> {
    static constexpr std::string_view className = "BulkQueryColumnDescription";

    std::string name;

    static const FieldTable<BulkQueryColumnDescription>& fields();
};

} // namespace corvane
