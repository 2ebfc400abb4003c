/*
 * Wraps log entries in a record, so that the list has a class name and a key of its own.
 */
#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/log_entry.h"

#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

// A plain list of log entries.
struct LogResult : SerializableRecord<LogResult> {
    static constexpr std::string_view className = "LogResult";

    std::vector<std::shared_ptr<LogEntry>> entries;

    static const FieldTable<LogResult>& fields();
};

} // namespace corvane
