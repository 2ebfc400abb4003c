/*
 * Turns each insights operation into a named call through the inherited call helpers, with
 * arguments encoded as JSON values under their parameter names. The methods are not coroutines
 * themselves: they encode their arguments and return the helper's task for the caller to await.
 */
#include "protocol/service/endpoints/endpoint_insights.h"

#include "client/serialization/value_encoder.h"

namespace corvane {

QCoro::Task<std::shared_ptr<SessionLogResult>>
EndpointInsights::getSessionLog(std::optional<std::int64_t> numEntries,
                                std::shared_ptr<SessionLogFilter> filter) {
    // Method and argument names are plain strings, so the compiler cannot check them against the
    // server.
    return call<std::shared_ptr<SessionLogResult>>(
        "getSessionLog", {{"numEntries", toJsonValue(numEntries)}, {"filter", toJsonValue(filter)}});
}

QCoro::Task<std::shared_ptr<RuntimeSettings>> EndpointInsights::getRuntimeSettings() {
    return call<std::shared_ptr<RuntimeSettings>>("getRuntimeSettings", {});
}

QCoro::Task<> EndpointInsights::setRuntimeSettings(std::shared_ptr<RuntimeSettings> runtimeSettings) {
    // Goes through callWithoutResult because the task yields no value to decode.
    return callWithoutResult("setRuntimeSettings", {{"runtimeSettings", toJsonValue(runtimeSettings)}});
}

QCoro::Task<> EndpointInsights::clearAllLogs() {
    return callWithoutResult("clearAllLogs", {});
}

QCoro::Task<std::string> EndpointInsights::fetchFile(std::string path) {
    return call<std::string>("fetchFile", {{"path", toJsonValue(path)}});
}

QCoro::Task<std::shared_ptr<ServerHealthResult>> EndpointInsights::getHealthData(DateTime start,
                                                                                 DateTime end) {
    return call<std::shared_ptr<ServerHealthResult>>(
        "getHealthData", {{"start", toJsonValue(start)}, {"end", toJsonValue(end)}});
}

} // namespace corvane
