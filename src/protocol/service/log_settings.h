#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/log_level.h"

#include <string_view>

namespace corvane {

// One set of log settings; the settings editor changes it in place.
struct LogSettings : SerializableRecord<LogSettings> {
    static constexpr std::string_view className = "LogSettings";

    LogLevel logLevel = LogLevel::debug; // lowest level that is stored
    bool logAllSessions = false;
    bool logAllQueries = false;
    bool logSlowSessions = false;
    bool logStreamingSessionsContinuously = false;
    bool logSlowQueries = false;
    bool logFailedSessions = false;
    bool logFailedQueries = false;
    double slowSessionDuration = 0; // seconds
    double slowQueryDuration = 0;   // seconds

    static const FieldTable<LogSettings>& fields();
};

} // namespace corvane
