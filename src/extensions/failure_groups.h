#pragma once

#include "client/serialization/date_time.h"
#include "protocol/service/session_log_info.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Where a session's failure was recorded: its own error, else its first failed stream message,
// else its first failed query. Failed log entries are not failures of the session.
enum class FailureSource { session, message, query };

// A session's failure as grouping reads it.
struct SessionFailure {
    FailureSource source = FailureSource::session;
    std::string error;      // the whole error text
    std::string stackTrace; // "" when none was sent
};

// The failure of this session, or none when neither it, its messages nor its queries failed.
std::optional<SessionFailure> failureOf(const SessionLogInfo& session);

// The parts of a failure that decide its group.
struct FailureSignature {
    std::string kind;    // "StateError" of "StateError: order 7 not found", else ""
    std::string message; // the rest of the first line, numbers and ids masked: "order <n> not found"
    std::string frame;   // innermost frame of the project's package, "member (library)", else ""
    bool operator==(const FailureSignature&) const = default;
};

// `projectPackage`: the project's own package name ("shop_server"); "" finds no frame.
FailureSignature failureSignature(std::string_view error, std::string_view stackTrace,
                                  std::string_view projectPackage);

// The first line of a text with every number and id masked: a run of digits reads "<n>", a word of
// six or more hex digits with a digit among them (a hash, a UUID part) "<id>", and placeholders
// joined by '-' merge into one "<id>". Letters around digits stay ("v2" reads "v<n>").
std::string maskedFirstLine(std::string_view text);

// The loaded failed sessions that share a signature.
struct FailureGroup {
    FailureSignature signature;
    std::vector<std::size_t> sessions; // positions in the list given, in its order
    DateTime firstSeen;                // earliest session time of the group
    DateTime lastSeen;                 // latest
    std::vector<std::string> callers;  // "endpoint.method" (or the one that is known), sorted
    std::size_t representative = 0;    // position of the latest session of the group
    SessionFailure failure;            // that session's failure, with its trace
};

// Groups the failed sessions of the list, most sessions first (then the latest seen first, then by
// signature). Sessions without a record are left out.
std::vector<FailureGroup> groupFailures(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions,
                                        std::string_view projectPackage);

// "session", "stream message", "query".
std::string_view failureSourceName(FailureSource source);

} // namespace corvane
