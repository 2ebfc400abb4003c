#pragma once

#include "protocol/service/session_log_entry.h"

#include <string>

namespace corvane {

// The text columns of the session table, in order. The state indicator before them is drawn, not
// written.
enum class SessionTextColumn { id, endpoint, method, duration, queries, time, server };

// The text of one session cell: absent values are empty, the duration has two decimals, the time is
// the machine's local time. Shared by the session table and the command line so both read the same.
std::string sessionCellText(const SessionLogEntry& entry, SessionTextColumn column);

} // namespace corvane
