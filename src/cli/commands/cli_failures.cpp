/*
 * Turns failure groups into text for a person or into one line of JSON. A group does not hold its
 * sessions but their positions in the session list, so both formatters take that list too and look
 * the ids up through it; it must be the list the groups were made from, in the same order. Groups
 * are written in the order given, and nothing is kept between calls.
 */
#include "cli/commands/cli_failures.h"

#include "client/serialization/value_encoder.h"
#include "extensions/formatters.h"

namespace corvane::cli {
namespace {

// A signature with only one of its two parts shows that part without the colon.
std::string headline(const FailureSignature& signature) {
    if (signature.kind.empty()) {
        return signature.message;
    }
    return signature.message.empty() ? signature.kind : signature.kind + ": " + signature.message;
}

// Sessions without an id are skipped, so the result can be shorter than the count printed for the
// group. Each position must lie within the list, and its session must have a sessionLogEntry.
std::vector<std::int64_t> idsOf(const FailureGroup& group,
                                const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    std::vector<std::int64_t> ids;
    for (std::size_t position : group.sessions) {
        if (const auto& id = sessions[position]->sessionLogEntry->id) {
            ids.push_back(*id);
        }
    }
    return ids;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : ", ") + part;
    }
    return out;
}

} // namespace

std::string formatFailureGroups(const std::vector<FailureGroup>& groups,
                                const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    if (groups.empty()) {
        return "No failed sessions\n";
    }
    std::string out;
    for (const FailureGroup& group : groups) {
        // Each group ends with a line break, so one more before the next gives the blank line
        // between them.
        if (!out.empty()) {
            out += "\n";
        }
        out += std::to_string(group.sessions.size()) + " x " + headline(group.signature) + "\n";
        if (!group.signature.frame.empty()) {
            out += "  at " + group.signature.frame + "\n";
        }
        const DateFormat& date = formatters::dateFormat();
        out += "  first " + date.format(group.firstSeen.toLocal()) + ", last " +
               date.format(group.lastSeen.toLocal()) + "\n";
        if (!group.callers.empty()) {
            out += "  in " + joined(group.callers) + "\n";
        }
        std::vector<std::string> ids;
        for (std::int64_t id : idsOf(group, sessions)) {
            ids.push_back(std::to_string(id));
        }
        out += "  sessions " + joined(ids) + "\n";
        // A failure recorded on the session itself gets no line here; the JSON form names the
        // source every time.
        if (group.failure.source != FailureSource::session) {
            out += "  via " + std::string(failureSourceName(group.failure.source)) + "\n";
        }
    }
    return out;
}

std::string formatFailureGroupsJson(const std::vector<FailureGroup>& groups,
                                    const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    // An empty list of groups still gives a complete document, {"failures":[]}, where the text
    // form prints a sentence.
    JsonArray array;
    for (const FailureGroup& group : groups) {
        JsonArray callers;
        for (const std::string& caller : group.callers) {
            callers.emplace_back(caller);
        }
        JsonArray ids;
        for (std::int64_t id : idsOf(group, sessions)) {
            ids.emplace_back(id);
        }
        array.emplace_back(JsonObject{
            {"count", std::int64_t(group.sessions.size())},
            {"kind", group.signature.kind},
            {"message", group.signature.message},
            {"frame", group.signature.frame},
            {"source", std::string(failureSourceName(group.failure.source))},
            {"firstSeen", toJsonValue(group.firstSeen)},
            {"lastSeen", toJsonValue(group.lastSeen)},
            {"callers", std::move(callers)},
            {"sessionIds", std::move(ids)},
            {"error", group.failure.error},
            {"stackTrace", group.failure.stackTrace},
        });
    }
    return JsonValue(JsonObject{{"failures", std::move(array)}}).toCompactString() + "\n";
}

} // namespace corvane::cli
