/*
 * Writes a session as one line of text: time, name and id, then a colon and a comma-separated list
 * of facts. The facts run from duration or open state through the counts to the slow mark and the
 * first error found. Errors are flattened and shortened so that the result stays on one line.
 */
#include "extensions/session_summary.h"

#include "extensions/session_table_text.h"

#include <cstdint>

namespace corvane {
namespace {

// Only exactly 1 takes the singular, so zero reads "0 queries".
std::string counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The error on one line and at most kSummaryErrorLength characters (code points, so a cut never
// splits a UTF-8 sequence).
std::string oneLine(const std::string& text) {
    std::string out;
    std::size_t characters = 0;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\t') {
            // A break is only remembered here: a run of them gives one space, and leading or
            // trailing ones give none.
            pendingSpace = !out.empty();
            continue;
        }
        // UTF-8 continuation bytes have the form 10xxxxxx; they are copied without being counted.
        const bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (startsCharacter) {
            if (pendingSpace && out.back() != ' ') {
                // The inserted space counts towards the limit like any other character.
                if (++characters > kSummaryErrorLength) {
                    return out + "…";
                }
                out += ' ';
            }
            pendingSpace = false;
            if (++characters > kSummaryErrorLength) {
                return out + "…";
            }
        }
        out += c;
    }
    // If only blanks are left, npos + 1 wraps to 0 and the whole string is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

// Falls back to whichever part is present when the other is missing.
std::string sessionName(const SessionLogEntry& entry) {
    if (entry.endpoint && entry.method) {
        return *entry.endpoint + "." + *entry.method;
    }
    if (entry.endpoint || entry.method) {
        return entry.endpoint ? *entry.endpoint : *entry.method;
    }
    return "(no endpoint)";
}

} // namespace

std::string sessionSummaryLine(const SessionLogInfo& session) {
    if (!session.sessionLogEntry) {
        return {};
    }
    const SessionLogEntry& entry = *session.sessionLogEntry;
    std::string line = sessionCellText(entry, SessionTextColumn::time) + " " + sessionName(entry);
    if (entry.id) {
        line += " #" + std::to_string(*entry.id);
    }
    line += ":";

    std::string facts;
    const auto add = [&facts](const std::string& fact) { facts += (facts.empty() ? " " : ", ") + fact; };
    // A known duration takes precedence, so "open" appears only for a session without one.
    if (entry.duration) {
        add(sessionCellText(entry, SessionTextColumn::duration) + " s");
    } else if (entry.isOpen.value_or(false)) {
        add("open");
    }
    // The server's count where it gave one: the captured list may hold fewer.
    add(counted(entry.numQueries.value_or(static_cast<std::int64_t>(session.queries.size())), "query",
                "queries"));
    add(counted(static_cast<std::int64_t>(session.logs.size()), "log entry", "log entries"));
    if (!session.messages.empty()) {
        add(counted(static_cast<std::int64_t>(session.messages.size()), "message", "messages"));
    }
    if (entry.slow.value_or(false)) {
        add("slow");
    }
    // The session's own error hides those of its messages; otherwise only the first failed message
    // is reported, to keep the line short.
    if (entry.error) {
        add("error: " + oneLine(*entry.error));
    } else {
        for (const auto& message : session.messages) {
            if (message && message->error) {
                add("error in " + message->endpoint + "." + message->messageName + ": " +
                    oneLine(*message->error));
                break;
            }
        }
    }
    return line + facts;
}

} // namespace corvane
