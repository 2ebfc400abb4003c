#pragma once

#include "client/serialization/date_time.h"
#include "sample_server/core/health_data_set.h"
#include "sample_server/core/http_answer.h"
#include "sample_server/core/runtime_settings_store.h"
#include "sample_server/core/session_data_set.h"

#include <cstdint>
#include <string_view>

namespace corvane::sample {

// The server side of the insights endpoint: the six operations the tool calls, answered from the
// generated data set. Not thread-safe: the HTTP layer serialises calls.
class InsightsHandler {
public:
    // With addSessionEveryUs > 0, a new session arrives that often (SessionDataSet::catchUp).
    InsightsHandler(std::uint64_t seed, DateTime startTime, std::int64_t addSessionEveryUs = 0);

    // One call: body is the JSON object of arguments with "method"; now is the moment of the call
    // (it decides which minute health records exist). A malformed call or an unknown method is a
    // 400 with the reason as text; fetchFile of an unknown path is a 500 whose body is the
    // FileNotFoundException envelope.
    HttpAnswer handle(std::string_view body, DateTime now);

    const SessionDataSet& sessions() const { return sessions_; }
    // How many runtime settings changes were kept so far.
    std::uint64_t settingsSaves() const { return settingsSaves_; }

private:
    SessionDataSet sessions_;
    HealthDataSet health_;
    RuntimeSettingsStore settings_;
    std::uint64_t settingsSaves_ = 0;
};

} // namespace corvane::sample
