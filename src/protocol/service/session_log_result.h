#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/session_log_info.h"

#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

// The answer of getSessionLog: the sessions in the server's order.
struct SessionLogResult : SerializableRecord<SessionLogResult> {
    static constexpr std::string_view className = "SessionLogResult";

    std::vector<std::shared_ptr<SessionLogInfo>> sessionLog;

    static const FieldTable<SessionLogResult>& fields();
    // Read by its compiled field list (see FieldList) rather than through the table.
    static bool readDirectInto(SessionLogResult& record, StructuralCursor& in);
};

} // namespace corvane
