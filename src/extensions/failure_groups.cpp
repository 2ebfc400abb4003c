/*
 * Sorts failed sessions into groups whose failures look alike. groupFailures takes each session's
 * failure from failureOf, reduces it with failureSignature to a kind, a masked message and a
 * project frame, and files the session under those three strings. Masking lets texts that differ
 * just in numbers or ids meet: "order 7 not found" and "order 12 not found" both read "order <n>
 * not found". No state is kept between calls, but a change to the masking or to the signature
 * changes which sessions fall together.
 */
#include "extensions/failure_groups.h"

#include "extensions/stack_trace.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace corvane {
namespace {

// Plain ASCII ranges: the bytes of a non-ASCII character are not word characters, so
// maskedFirstLine copies them unchanged.
bool isWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Leading blank lines are skipped, so an error text that starts with a line break still yields its
// first line with content; white space alone yields an empty view. The result points into the
// argument and must not outlive it.
std::string_view firstLine(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    const std::size_t end = text.find_first_of("\r\n");
    text = text.substr(0, end);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A word that names an error's kind: letters, digits, '_' and '.', starting with a letter.
bool isKind(std::string_view word) {
    if (word.empty() || !((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'))) {
        return false;
    }
    return std::all_of(word.begin(), word.end(), [](char c) { return isWordChar(c) || c == '.'; });
}

constexpr std::string_view kNumber = "<n>";
constexpr std::string_view kId = "<id>";

bool endsWithPlaceholder(const std::string& out) {
    return out.ends_with(kNumber) || out.ends_with(kId);
}

} // namespace

// Stops at the first error found, so a session's own error hides those of its messages and
// queries. What counts is that an error is present, not what its text says.
std::optional<SessionFailure> failureOf(const SessionLogInfo& session) {
    if (session.sessionLogEntry && session.sessionLogEntry->error) {
        return SessionFailure{FailureSource::session, *session.sessionLogEntry->error,
                              session.sessionLogEntry->stackTrace.value_or(std::string())};
    }
    for (const auto& message : session.messages) {
        if (message && message->error) {
            return SessionFailure{FailureSource::message, *message->error,
                                  message->stackTrace.value_or(std::string())};
        }
    }
    for (const auto& query : session.queries) {
        if (query && query->error) {
            return SessionFailure{FailureSource::query, *query->error,
                                  query->stackTrace.value_or(std::string())};
        }
    }
    return std::nullopt;
}

// Walks the line word by word and looks back at the end of out to join the parts of an id.
// "550e8400-e29b-41d4-a716-446655440000" becomes "<id>" at its first part; each later part finds
// "<id>-" before it, removes that and writes "<id>" again. A date such as "2024-05-01" also ends
// as "<id>".
std::string maskedFirstLine(std::string_view text) {
    const std::string_view line = firstLine(text);
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        if (!isWordChar(line[i])) {
            out.push_back(line[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && isWordChar(line[end])) {
            ++end;
        }
        const std::string_view word = line.substr(i, end - i);
        // A digit is required so that words made of hex letters alone, such as "facade", stay
        // readable. A short word such as "b12" with no placeholder before it fails the length test
        // below and has just its digits masked: "b<n>".
        const bool hasDigit = std::any_of(word.begin(), word.end(), isDigit);
        std::string_view placeholder;
        // Tested before hex, because digits are hex digits too and a long number would otherwise
        // read as an id.
        if (hasDigit && std::all_of(word.begin(), word.end(), isDigit)) {
            placeholder = kNumber;
        } else if (hasDigit && std::all_of(word.begin(), word.end(), isHex) &&
                   (word.size() >= 6 || (out.size() >= 2 && out.back() == '-' &&
                                         endsWithPlaceholder(out.substr(0, out.size() - 1))))) {
            placeholder = kId; // also the short middle parts of a UUID
        }
        if (!placeholder.empty()) {
            // "<n>-<id>" and the parts of a UUID are one id.
            if (out.size() >= 2 && out.back() == '-' && endsWithPlaceholder(out.substr(0, out.size() - 1))) {
                // The '-' goes first, so that out ends with the earlier placeholder and its kind
                // tells how many characters to erase.
                out.pop_back();
                out.erase(out.size() - (out.ends_with(kId) ? kId.size() : kNumber.size()));
                placeholder = kId;
            }
            out.append(placeholder);
        } else if (hasDigit) {
            for (std::size_t j = 0; j < word.size();) {
                if (!isDigit(word[j])) {
                    out.push_back(word[j++]);
                    continue;
                }
                while (j < word.size() && isDigit(word[j])) {
                    ++j;
                }
                out.append(kNumber);
            }
        } else {
            out.append(word);
        }
        i = end;
    }
    return out;
}

// "StateError: order 7 not found" splits at the first ": " into a kind and a message. In "Could
// not connect: refused" the part before the colon has spaces, so it is no kind and the whole line
// becomes the message. The kind is not masked, so digits in a type name keep two kinds apart.
FailureSignature failureSignature(std::string_view error, std::string_view stackTrace,
                                  std::string_view projectPackage) {
    FailureSignature signature;
    const std::string_view line = firstLine(error);
    const std::size_t colon = line.find(": ");
    std::string_view rest = line;
    if (colon != std::string_view::npos && isKind(line.substr(0, colon))) {
        signature.kind = std::string(line.substr(0, colon));
        rest = line.substr(colon + 2);
    } else if (isKind(line) && line.find(' ') == std::string_view::npos) {
        signature.kind = std::string(line); // "TimeoutException" alone
        rest = {};
    }
    signature.message = maskedFirstLine(rest);
    if (!projectPackage.empty() && !stackTrace.empty()) {
        const StackTrace trace = StackTrace::parse(stackTrace);
        for (const StackFrame& frame : trace.frames()) {
            // Frames of other packages are passed over, so a fault thrown inside a library is tied
            // to the project code that led there.
            if (frame.package() == projectPackage) {
                // The line is left out: the same fault moves with every edit above it.
                signature.frame = frame.member() + " (" + frame.library({}) + ")";
                break;
            }
        }
    }
    return signature;
}

std::string_view failureSourceName(FailureSource source) {
    switch (source) {
    case FailureSource::session:
        return "session";
    case FailureSource::message:
        return "stream message";
    case FailureSource::query:
        return "query";
    }
    return "session";
}

std::vector<FailureGroup> groupFailures(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions,
                                        std::string_view projectPackage) {
    std::vector<FailureGroup> groups;
    // Holds positions in groups rather than pointers, since groups may reallocate as it grows. The
    // positions are valid until the final sort.
    std::map<std::tuple<std::string, std::string, std::string>, std::size_t> byKey;
    for (std::size_t position = 0; position < sessions.size(); ++position) {
        const auto& session = sessions[position];
        if (!session || !session->sessionLogEntry) {
            continue;
        }
        std::optional<SessionFailure> failure = failureOf(*session);
        if (!failure) {
            continue;
        }
        FailureSignature signature = failureSignature(failure->error, failure->stackTrace, projectPackage);
        auto key = std::make_tuple(signature.kind, signature.message, signature.frame);
        // groups.size() is the position that the emplace_back below fills, so a new key points at
        // its group from the start.
        const auto [at, added] = byKey.try_emplace(std::move(key), groups.size());
        const SessionLogEntry& entry = *session->sessionLogEntry;
        if (added) {
            FailureGroup& group = groups.emplace_back();
            group.signature = std::move(signature);
            group.firstSeen = entry.time;
            group.lastSeen = entry.time;
            group.representative = position;
            group.failure = std::move(*failure);
        }
        FailureGroup& group = groups[at->second];
        group.sessions.push_back(position);
        group.firstSeen = std::min(group.firstSeen, entry.time);
        // For a group just added the two times are equal, so the failure already moved into it is
        // not moved a second time. Among sessions of equal time the one listed first stays the
        // representative.
        if (entry.time > group.lastSeen) {
            group.lastSeen = entry.time;
            group.representative = position;
            group.failure = std::move(*failure);
        }
        std::string caller;
        if (entry.endpoint && entry.method) {
            caller = *entry.endpoint + "." + *entry.method;
        } else {
            caller = entry.endpoint ? *entry.endpoint : entry.method.value_or(std::string());
        }
        if (!caller.empty()) {
            // Inserting at the lower bound keeps callers sorted and without duplicates, which the
            // next binary search relies on.
            const auto place = std::lower_bound(group.callers.begin(), group.callers.end(), caller);
            if (place == group.callers.end() || *place != caller) {
                group.callers.insert(place, std::move(caller));
            }
        }
    }
    // No two groups share a signature, so the last comparison settles any remaining tie and the
    // result does not depend on std::sort, which is not stable.
    std::sort(groups.begin(), groups.end(), [](const FailureGroup& a, const FailureGroup& b) {
        if (a.sessions.size() != b.sessions.size()) {
            return a.sessions.size() > b.sessions.size();
        }
        if (a.lastSeen != b.lastSeen) {
            return a.lastSeen > b.lastSeen;
        }
        return std::tie(a.signature.kind, a.signature.message, a.signature.frame) <
               std::tie(b.signature.kind, b.signature.message, b.signature.frame);
    });
    return groups;
}

} // namespace corvane
