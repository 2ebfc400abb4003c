/*
 * Turns the records the commands fetch, and parsed stack traces, into the text the command line
 * prints. Each formatter returns a complete string with its line ends and writes nothing itself.
 * Sessions and health data have both a form for people and a one-line JSON form; the two health
 * forms take their servers from the same ordering. Small helpers shared within the file render
 * settings and turn lists of records into JSON arrays.
 */
#include "cli/commands/cli_output.h"

#include "client/serialization/value_encoder.h"
#include "extensions/formatters.h"
#include "extensions/health_check_name.h"
#include "extensions/health_summary.h"
#include "extensions/runtime_settings_extension.h"
#include "extensions/session_log_info_extension.h"
#include "extensions/session_table_text.h"
#include "extensions/source_link.h"
#include "extensions/stack_trace.h"
#include "protocol/service/session_log_result.h"

#include <algorithm>
#include <array>

namespace corvane::cli {
namespace {

// A JSON member value as a person reads it: texts without quotes, the rest in JSON.
std::string plainValue(const JsonValue& value) {
    return value.kind() == JsonValue::Kind::string ? value.asString() : value.toCompactString();
}

void appendLogSettings(std::string& out, const LogSettings* settings) {
    if (settings == nullptr) {
        out += "  (none)\n";
        return;
    }
    // The level travels as its index; a person reads its name.
    out += "  logLevel: " + std::string(enumName(settings->logLevel)) + "\n";
    // Walks the record's own JSON members, so a further setting in that JSON is printed without a
    // change here. The level is skipped because its name is already written above.
    for (const JsonMember& member : settings->toJson()) {
        if (member.key != "logLevel") {
            out += "  " + member.key + ": " + plainValue(member.value) + "\n";
        }
    }
}

// Takes any sized container of pointers to records that have toJson, such as metric series and
// connection lists. The pointers are followed without a check, so they must not be null.
JsonArray recordsJson(const auto& records) {
    JsonArray array;
    array.reserve(records.size());
    for (const auto& record : records) {
        array.emplace_back(record->toJson());
    }
    return array;
}

} // namespace

// The order of the tests decides when several states hold: an error wins over slow, and slow over
// open. A session that is both slow and open therefore reads "slow". A missing entry or an unset
// flag counts as false.
std::string sessionStateWord(const SessionLogInfo& session) {
    const SessionLogEntry* entry = session.sessionLogEntry.get();
    if (hasError(session)) {
        return "error";
    }
    if (entry != nullptr && entry->slow.value_or(false)) {
        return "slow";
    }
    if (entry != nullptr && entry->isOpen.value_or(false)) {
        return "open";
    }
    return "ok";
}

// Builds all rows as text first, since a column's width is known only once its longest cell is.
// The headings are the first row and count towards the widths, so an empty list still prints them.
std::string formatSessionTable(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    constexpr std::size_t columns = 8;
    using Row = std::array<std::string, columns>;
    std::vector<Row> rows{
        Row{"State", "Session ID", "Endpoint", "Method", "Duration", "Queries", "Time", "Server"}};
    for (const auto& session : sessions) {
        const SessionLogEntry& entry = *session->sessionLogEntry;
        Row row{sessionStateWord(*session)};
        for (std::size_t c = 1; c < columns; ++c) {
            // The state column is not part of the shared column enumeration, so table column 1 is
            // its value 0. The headings above must stay in the enumeration's order.
            row[c] = sessionCellText(entry, static_cast<SessionTextColumn>(c - 1));
        }
        rows.push_back(std::move(row));
    }
    std::array<std::size_t, columns> widths{};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < columns; ++c) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    std::string out;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < columns; ++c) {
            line += row[c];
            if (c + 1 < columns) {
                // Pads to the column's width plus a gap of two. With a width of 5, "ok" gets 5 - 2
                // + 2 = 5 spaces and the next column starts at offset 7, just as it does after
                // "State" with its 2 spaces.
                line.append(widths[c] - row[c].size() + 2, ' ');
            }
        }
        // The last column is not padded, but when its cell is empty the gap before it would be
        // left dangling. The position found is the last visible character, so erasing starts one
        // past it.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

std::string formatSessionsJson(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    SessionLogResult result;
    // Copies the list of shared pointers, not the sessions, so that the result record can write
    // its own JSON around them.
    result.sessionLog = sessions;
    return result.toString() + "\n";
}

std::string formatRuntimeSettings(const RuntimeSettings& settings) {
    std::string out = "Global\n";
    appendLogSettings(out, settings.logSettings.get());
    out += "logServiceCalls: " + std::string(settings.logServiceCalls ? "true" : "false") + "\n";
    out += "logMalformedCalls: " + std::string(settings.logMalformedCalls ? "true" : "false") + "\n";
    for (const auto& override : settings.logSettingsOverrides) {
        // The leading line break sets each override apart from the block before it with a blank
        // line.
        out += "\n" + displayName(*override) + "\n";
        appendLogSettings(out, override->logSettings.get());
    }
    return out;
}

std::string formatEndpoints(const ProtocolInfo& catalogue) {
    std::string out;
    for (const std::string& endpoint : catalogue.endpoints) {
        out += endpoint + ":";
        const auto& methods = catalogue.methodsOf(endpoint);
        for (std::size_t i = 0; i < methods.size(); ++i) {
            // A space goes before the first method and a comma before the others: "orders: get,
            // list". An endpoint without methods ends at its colon.
            out += (i == 0 ? " " : ", ") + methods[i];
        }
        out += "\n";
    }
    return out;
}

std::string formatHealthJson(const HealthData& data) {
    JsonArray servers;
    for (const std::string& serverId : healthTileOrder(data)) {
        JsonObject metrics;
        // A server without metrics keeps an empty object, and one without connection records an
        // empty array, so every server has the same members.
        if (const auto* serverMetrics = data.metrics().find(serverId)) {
            for (const auto& [name, series] : serverMetrics->metrics()) {
                metrics.push_back({name, recordsJson(series)});
            }
        }
        const auto* connections = data.connectionInfo().find(serverId);
        servers.emplace_back(JsonObject{
            {"serverId", serverId},
            {"active", data.isActive(serverId)},
            {"connectionInfo", connections != nullptr ? recordsJson(*connections) : JsonArray{}},
            {"metrics", std::move(metrics)},
            {"latest", recordsJson(data.getLatestMetricsForServer(serverId))},
        });
    }
    const JsonValue root(JsonObject{
        {"start", toJsonValue(data.start())},
        {"end", toJsonValue(data.end())},
        {"granularity", data.granularity()},
        {"servers", std::move(servers)},
    });
    return root.toCompactString() + "\n";
}

std::string formatHealthText(const HealthData& data) {
    std::string out;
    for (const std::string& serverId : healthTileOrder(data)) {
        // Read once, so the summary line and the checks listed below it describe the same metrics.
        const MetricSeries latest = data.getLatestMetricsForServer(serverId);
        out += serverId + ": " + (data.isActive(serverId) ? "active" : "terminated") + "\n";
        out += "  " + summarizeHealthChecks(latest).text() + "\n";
        for (const auto& metric : latest) {
            out += std::string("  ") + (metric->isHealthy ? "passed" : "failed") + "  " +
                   formatHealthCheckName(metric->name) + ": " +
                   formatters::healthMetricValueFormat().format(metric->value) + "\n";
        }
    }
    return out;
}

// Prints one line per frame with tab-separated fields: member, location and, for a linkable frame,
// the editor target. The same working directory serves simplifying, locations and links, so the
// three agree on paths.
std::string formatTrace(std::string_view traceText, const std::optional<std::string>& package, bool full,
                        std::string_view workingDirectory) {
    const StackTrace parsed = StackTrace::parse(traceText);
    const StackTrace trace = full ? parsed : parsed.simplified(workingDirectory);
    // Without a package there is no link object, and the loop leaves out the third field for every
    // frame.
    const std::optional<SourceLink> link =
        package ? std::optional<SourceLink>(SourceLink(*package)) : std::nullopt;
    std::string out;
    for (const StackFrame& frame : trace.frames()) {
        out += frame.member() + "\t" + frame.location(workingDirectory);
        if (link && link->isLink(frame, workingDirectory)) {
            out += "\t" + SourceLink::editorTarget(link->filePath(frame), frame.line(), frame.column());
        }
        out += "\n";
    }
    return out;
}

} // namespace corvane::cli
