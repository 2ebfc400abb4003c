#pragma once

#include "client/call/endpoint_ref.h"
#include "client/serialization/date_time.h"
#include "protocol/service/runtime_settings.h"
#include "protocol/service/server_health_result.h"
#include "protocol/service/session_log_filter.h"
#include "protocol/service/session_log_result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The server's service endpoint "insights", through which the tool inspects and steers the server.
// Each operation is one call; failures are those of the call layer.
class EndpointInsights : public EndpointRef {
public:
    using EndpointRef::EndpointRef;

    std::string_view name() const override { return "insights"; }

    // The latest numEntries sessions that pass the filter; no filter is sent as null.
    QCoro::Task<std::shared_ptr<SessionLogResult>> getSessionLog(std::optional<std::int64_t> numEntries,
                                                                 std::shared_ptr<SessionLogFilter> filter);
    QCoro::Task<std::shared_ptr<RuntimeSettings>> getRuntimeSettings();
    QCoro::Task<> setRuntimeSettings(std::shared_ptr<RuntimeSettings> runtimeSettings);
    QCoro::Task<> clearAllLogs();
    // A text file of the server project, path relative to its directory.
    QCoro::Task<std::string> fetchFile(std::string path);
    // Instants travel in UTC whatever their zone flag.
    QCoro::Task<std::shared_ptr<ServerHealthResult>> getHealthData(DateTime start, DateTime end);
};

} // namespace corvane
