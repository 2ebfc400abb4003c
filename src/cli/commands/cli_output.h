#pragma once

#include "extensions/health_data.h"
#include "extensions/protocol_info.h"
#include "protocol/service/runtime_settings.h"
#include "protocol/service/session_log_info.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The printed forms of the command-line companion. Pure: every rule they show comes from the
// shared logic the pages use; these functions only lay it out as text.
namespace corvane::cli {

// Server text made safe for a terminal: control characters (C0, DEL, C1), line and paragraph
// separators and bidirectional overrides are written as escapes (\n, \r, \t, \x1b, \u202e), and each
// byte that is not UTF-8 as \xNN. What a server sends can neither move the cursor, retitle the window,
// forge a line nor reorder what follows; the result is always one line.
std::string terminalText(std::string_view text);

// terminalText of at most maxBytes of the text (cut on a character boundary); a longer text is
// followed by "... (N bytes)": a server's megabyte stays a readable line.
std::string boundedTerminalText(std::string_view text, std::size_t maxBytes);

// The word for the session table's state indicator: "error", "slow", "open" or "ok" (first match).
std::string sessionStateWord(const SessionLogInfo& session);

// A header line and one line per session with the columns of the session table, aligned; times in
// local time. A cell shows at most 200 bytes of its text, so one long text cannot widen every line.
std::string formatSessionTable(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions);

// The compact JSON of a SessionLogResult holding the sessions, and a line break.
std::string formatSessionsJson(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions);

// "Global" with the global log settings, the two service-call switches, then each override under its
// display name.
std::string formatRuntimeSettings(const RuntimeSettings& settings);

// One line per endpoint: "NAME: method, method", or "NAME:" without methods.
std::string formatEndpoints(const ProtocolInfo& catalogue);

// The one-line JSON of the health data, servers in tile order.
std::string formatHealthJson(const HealthData& data);

// Per server in tile order: its id, active or terminated, the verdict over its latest checks and
// each check with its label and value.
std::string formatHealthText(const HealthData& data);

// The frames of a stack trace text, innermost first: member, tab, location; with a package, a tab and
// the editor target for each frame that links into that project.
std::string formatTrace(std::string_view traceText, const std::optional<std::string>& package, bool full,
                        std::string_view workingDirectory);

} // namespace corvane::cli
