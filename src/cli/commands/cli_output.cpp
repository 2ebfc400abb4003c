/*
 * Builds the printed text of the commands as strings and leaves the writing to the caller. The
 * text forms rely on terminalText, which turns control characters into visible escapes, so that a
 * value passed through it can neither steer the terminal nor break its line or column. The JSON
 * forms do not use it; they take the records' own JSON and end with one line break. Both health
 * forms list the servers in healthTileOrder, so their order agrees.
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
#include <cstdint>

namespace corvane::cli {
namespace {

// A JSON member value as a person reads it: texts without quotes, the rest in JSON.
std::string plainValue(const JsonValue& value) {
    return terminalText(value.kind() == JsonValue::Kind::string ? value.asString() : value.toCompactString());
}

// Writes a fixed number of digits, highest first: 0x1b with two digits shifts by 4 and then by 0
// and gives 1b. Digits above the requested number are dropped.
void appendHex(std::string& out, const char* prefix, std::uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kDigits[(value >> shift) & 0xF];
    }
}

// Code points a terminal acts on or that reorder the line: C1 controls, line and paragraph
// separators, and the bidirectional embeddings, overrides, isolates and marks.
bool isInvisibleControl(std::uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The length of the valid UTF-8 sequence at text[i] and its code point, or 0 when it is not one.
std::size_t utf8Sequence(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
    // The cast matters where char is signed: bytes from 0x80 on would otherwise be negative and
    // fail the range tests below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    // The lead byte fixes the length and supplies the top bits. 0xC0 and 0xC1 could only start
    // overlong two-byte forms, and 0xF5 and above only values past U+10FFFF, so these ranges leave
    // them out.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 =
        // 0xE9. The code point may have been written even when the sequence is refused, so callers
        // go by the returned length.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (codePoint < minimum || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

void appendLogSettings(std::string& out, const LogSettings* settings) {
    if (settings == nullptr) {
        out += "  (none)\n";
        return;
    }
    // The level travels as its index; a person reads its name.
    out += "  logLevel: " + std::string(enumName(settings->logLevel)) + "\n";
    for (const JsonMember& member : settings->toJson()) {
        if (member.key != "logLevel") {
            out += "  " + member.key + ": " + plainValue(member.value) + "\n";
        }
    }
}

JsonArray recordsJson(const auto& records) {
    JsonArray array;
    array.reserve(records.size());
    for (const auto& record : records) {
        array.emplace_back(record->toJson());
    }
    return array;
}

} // namespace

std::string terminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
            ++i;
            continue;
        }
        // Delete, 0x7f, also ends up here, since the printable range above stops short of it.
        if (c < 0x80) {
            switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                appendHex(out, "\\x", c, 2);
            }
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, i, codePoint);
        if (length == 0) {
            // An invalid sequence costs one byte only; reading goes on at the next, so valid text
            // after a stray byte is still shown as it is.
            appendHex(out, "\\x", c, 2);
            ++i;
        } else if (isInvisibleControl(codePoint)) {
            // Four digits suffice, as the highest code point isInvisibleControl accepts is U+2069.
            appendHex(out, "\\u", codePoint, 4);
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// The limit counts bytes before escaping, so the result can be longer: an escape byte alone
// becomes the four characters \x1b, and the suffix with the full size comes on top.
std::string boundedTerminalText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return terminalText(text);
    }
    std::size_t end = maxBytes;
    // With a limit of 4, the bytes a b c C3 A9 d would be cut before A9; end steps back to C3, and
    // abc is kept. text[end] exists at the start, since the text is longer than the limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end; // not inside a UTF-8 sequence
    }
    return terminalText(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Picks one word for states that can hold together: an error outweighs slow, and slow outweighs
// open. Unset flags count as false, and without an entry only error or ok is possible.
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

std::string formatSessionTable(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    constexpr std::size_t columns = 8;
    constexpr std::size_t kMaxCellBytes = 200;
    using Row = std::array<std::string, columns>;
    std::vector<Row> rows{
        Row{"State", "Session ID", "Endpoint", "Method", "Duration", "Queries", "Time", "Server"}};
    for (const auto& session : sessions) {
        const SessionLogEntry& entry = *session->sessionLogEntry;
        Row row{sessionStateWord(*session)};
        // Column 0 is the state word, so the SessionTextColumn value is one less than the column
        // here. Its order has to match the headers from Session ID on.
        for (std::size_t c = 1; c < columns; ++c) {
            row[c] = boundedTerminalText(sessionCellText(entry, static_cast<SessionTextColumn>(c - 1)),
                                         kMaxCellBytes);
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
                // Pads to the widest cell plus two spaces: ok in the State column of width 5 gets
                // 5 - 2 + 2 = 5 spaces, so the next column starts at offset 7.
                line.append(widths[c] - row[c].size() + 2, ' ');
            }
        }
        // Empty cells at the end of a row would otherwise leave the padding of the cells before
        // them.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

std::string formatSessionsJson(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    // Wrapping the list in a SessionLogResult gives the output the shape of a whole answer rather
    // than of a bare list.
    SessionLogResult result;
    result.sessionLog = sessions;
    return result.toString() + "\n";
}

std::string formatRuntimeSettings(const RuntimeSettings& settings) {
    std::string out = "Global\n";
    appendLogSettings(out, settings.logSettings.get());
    out += "logServiceCalls: " + std::string(settings.logServiceCalls ? "true" : "false") + "\n";
    out += "logMalformedCalls: " + std::string(settings.logMalformedCalls ? "true" : "false") + "\n";
    for (const auto& override : settings.logSettingsOverrides) {
        out += "\n" + terminalText(displayName(*override)) + "\n";
        appendLogSettings(out, override->logSettings.get());
    }
    return out;
}

std::string formatEndpoints(const ProtocolInfo& catalogue) {
    std::string out;
    for (const std::string& endpoint : catalogue.endpoints) {
        out += terminalText(endpoint) + ":";
        const auto& methods = catalogue.methodsOf(endpoint);
        for (std::size_t i = 0; i < methods.size(); ++i) {
            out += (i == 0 ? " " : ", ") + terminalText(methods[i]);
        }
        out += "\n";
    }
    return out;
}

std::string formatHealthJson(const HealthData& data) {
    JsonArray servers;
    for (const std::string& serverId : healthTileOrder(data)) {
        JsonObject metrics;
        // A server without metrics keeps an empty object, and one without connection data gets an
        // empty array, so each entry has the same five members.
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
        const MetricSeries latest = data.getLatestMetricsForServer(serverId);
        out += terminalText(serverId) + ": " + (data.isActive(serverId) ? "active" : "terminated") + "\n";
        // The summary is made from the same series that is listed below it.
        out += "  " + summarizeHealthChecks(latest).text() + "\n";
        for (const auto& metric : latest) {
            out += std::string("  ") + (metric->isHealthy ? "passed" : "failed") + "  " +
                   terminalText(formatHealthCheckName(metric->name)) + ": " +
                   formatters::healthMetricValueFormat().format(metric->value) + "\n";
        }
    }
    return out;
}

std::string formatTrace(std::string_view traceText, const std::optional<std::string>& package, bool full,
                        std::string_view workingDirectory) {
    const StackTrace parsed = StackTrace::parse(traceText);
    const StackTrace trace = full ? parsed : parsed.simplified(workingDirectory);
    const std::optional<SourceLink> link =
        package ? std::optional<SourceLink>(SourceLink(*package)) : std::nullopt;
    std::string out;
    for (const StackFrame& frame : trace.frames()) {
        // Tabs separate the columns and line breaks the frames; terminalText escapes both inside a
        // field, so the output can be split on them again.
        out += terminalText(frame.member()) + "\t" + terminalText(frame.location(workingDirectory));
        // The file path is asked for only when isLink accepts the frame; other frames, and every
        // frame when no package is given, have two columns.
        if (link && link->isLink(frame, workingDirectory)) {
            out += "\t" + terminalText(
                              SourceLink::editorTarget(link->filePath(frame), frame.line(), frame.column()));
        }
        out += "\n";
    }
    return out;
}

} // namespace corvane::cli
