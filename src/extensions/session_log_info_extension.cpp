#include "extensions/session_log_info_extension.h"

#include <algorithm>

namespace corvane {

namespace {

template <class Entry> void sortByOrder(std::vector<std::shared_ptr<Entry>>& entries, ListOrderNotes& notes) {
    // The reader saw the list come in order: its records need not be walked again.
    if (notes.take(entries)) {
        return;
    }
    // Entries missing from a hand-built record sort last instead of crashing the comparison.
    const auto before = [](const auto& a, const auto& b) {
        if (!a || !b) {
            return a && !b;
        }
        return a->order < b->order;
    };
    // Servers send entries in order: one pass finds that, where sorting would copy them all aside.
    if (!std::is_sorted(entries.begin(), entries.end(), before)) {
        std::stable_sort(entries.begin(), entries.end(), before);
    }
}

template <class Entry> bool belongsTo(const Entry& entry, const MessageLogEntry& message) {
    return entry && entry->sessionLogId == message.sessionLogId && entry->messageId == message.messageId;
}

} // namespace

bool hasError(const SessionLogInfo& session) {
    if (session.sessionLogEntry && session.sessionLogEntry->error) {
        return true;
    }
    return std::any_of(session.messages.begin(), session.messages.end(),
                       [](const auto& message) { return message && message->error; });
}

// Scans all logs and queries once per message, so the cost grows with messages times entries.
std::vector<ExtendedMessageLogEntry> extendedMessageLog(const SessionLogInfo& session) {
    std::vector<ExtendedMessageLogEntry> out;
    out.reserve(session.messages.size());
    for (const auto& message : session.messages) {
        // Skipped messages leave no gap, so positions in the result can differ from those in
        // session.messages.
        if (!message) {
            continue;
        }
        ExtendedMessageLogEntry extended{message, {}, {}};
        for (const auto& log : session.logs) {
            if (belongsTo(log, *message)) {
                extended.logs.push_back(log);
            }
        }
        for (const auto& query : session.queries) {
            if (belongsTo(query, *message)) {
                extended.queries.push_back(query);
            }
        }
        out.push_back(std::move(extended));
    }
    return out;
}

void sortSessionLogEntries(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    for (const auto& session : sessions) {
        if (session) {
            sortByOrder(session->logs, session->listOrder);
            sortByOrder(session->queries, session->listOrder);
            sortByOrder(session->messages, session->listOrder);
        }
    }
}

} // namespace corvane
