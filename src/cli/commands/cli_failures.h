#pragma once

#include "extensions/failure_groups.h"

#include <string>
#include <vector>

// The printed forms of `corvane-cli failures`.
namespace corvane::cli {

// Per group, most sessions first: a line "COUNT x KIND: MESSAGE", then indented "at FRAME" (when
// known), "first ... last ..." in local time, "in CALLER, CALLER", "sessions ID, ID" and "via ..."
// for a failure recorded on a stream message or a query; a blank line between groups.
// "No failed sessions" when there are none.
std::string formatFailureGroups(const std::vector<FailureGroup>& groups,
                                const std::vector<std::shared_ptr<SessionLogInfo>>& sessions);

// One line of JSON: {"failures":[{count, kind, message, frame, source, firstSeen, lastSeen,
// callers, sessionIds, error, stackTrace}]}; times as UTC texts.
std::string formatFailureGroupsJson(const std::vector<FailureGroup>& groups,
                                    const std::vector<std::shared_ptr<SessionLogInfo>>& sessions);

} // namespace corvane::cli
