#pragma once

#include "client/serialization/duration.h"
#include "client/serialization/serializable_record.h"
#include "protocol/service/bulk_query_column_description.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The result of a bulk query: column headers, the rows as text, the number of affected rows
// and the time the query took.
struct BulkQueryResult : SerializableRecord<BulkQueryResult> {
    static constexpr std::string_view className = "BulkQueryResult";

    std::vector<std::shared_ptr<BulkQueryColumnDescription>> headers;
    std::string data;
    std::int64_t numAffectedRows = 0;
    Duration duration{0};

    static const FieldTable<BulkQueryResult>& fields();
};

} // namespace corvane
