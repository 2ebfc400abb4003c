/*
 * Answers one insights call: the JSON body becomes named arguments, the method name picks an
 * operation, and the session, health or settings object held by the handler supplies the result.
 * The caller passes in the current time, which decides which sessions have arrived and which
 * health records exist. Library errors thrown on the way meet in one catch that turns them into a
 * 400.
 */
#include "sample_server/core/insights_handler.h"

#include "protocol/service/file_not_found_exception.h"
#include "protocol/service/protocol.h"
#include "sample_server/core/call_arguments.h"
#include "sample_server/core/endpoint_catalogue.h"
#include "util/errors.h"

namespace corvane::sample {

namespace {

// An exception record in its class-name envelope, as a server sends it in an error body.
std::string envelope(const SerializableModel& record) {
    // The class name travels beside the data so that the receiver can tell which record type to
    // decode.
    JsonObject object;
    object.push_back({"className", JsonValue(std::string(record.modelClassName()))});
    object.push_back({"data", JsonValue(record.toJson())});
    return JsonValue(std::move(object)).toCompactString();
}

} // namespace

InsightsHandler::InsightsHandler(std::uint64_t seed, DateTime startTime, std::int64_t addSessionEveryUs)
    : sessions_(seed, startTime, SessionDataSet::defaultSessionCount, addSessionEveryUs)
    , health_(seed, startTime) {}

HttpAnswer InsightsHandler::handle(std::string_view body, DateTime now) {
    const auto& registry = service::Protocol::instance();
    try {
        const CallArguments arguments(body);
        const std::string& method = arguments.method();
        if (method == "getSessionLog") {
            const auto numEntries = arguments.get<std::optional<std::int64_t>>(registry, "numEntries");
            const auto filter = arguments.optionalRecord<SessionLogFilter>(registry, "filter");
            // Runs after both arguments are decoded, so a malformed call adds no sessions, and
            // before the query, so sessions due by now are in the answer.
            sessions_.catchUp(now);
            return HttpAnswer::ok(SerializationManager::encode(sessions_.query(numEntries, filter.get())));
        }
        if (method == "getRuntimeSettings") {
            return HttpAnswer::ok(settings_.get().toString());
        }
        if (method == "setRuntimeSettings") {
            settings_.set(arguments.get<std::shared_ptr<RuntimeSettings>>(registry, "runtimeSettings"));
            // Reached only once decoding and storing have both succeeded, so refused settings are
            // not counted.
            ++settingsSaves_;
            return HttpAnswer::ok("null");
        }
        if (method == "clearAllLogs") {
            sessions_.clear(now);
            return HttpAnswer::ok("null");
        }
        if (method == "fetchFile") {
            const auto path = arguments.get<std::string>(registry, "path");
            if (path == EndpointCatalogue::catalogueFilePath) {
                return HttpAnswer::ok(SerializationManager::encode(EndpointCatalogue::shop().protocolYaml()));
            }
            FileNotFoundException missing;
            missing.message = "File not found: " + path;
            // Built directly because refusal() would label this JSON body as plain text.
            return {500, envelope(missing), HttpAnswer::json};
        }
        if (method == "getHealthData") {
            const auto start = arguments.get<DateTime>(registry, "start");
            const auto end = arguments.get<DateTime>(registry, "end");
            return HttpAnswer::ok(SerializationManager::encode(health_.query(start, end, now)));
        }
        return HttpAnswer::refusal(400, "Unknown method: " + method);
    } catch (const Error& error) {
        return HttpAnswer::refusal(400, error.what());
    }
}

} // namespace corvane::sample
