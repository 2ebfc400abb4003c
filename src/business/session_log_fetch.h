#pragma once

#include "protocol/service/session_log_info.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <vector>

namespace corvane {

class ConfigHandler;
class SessionLogFilter;

using SessionLogList = std::vector<std::shared_ptr<SessionLogInfo>>;

// How many of the latest sessions a fetch asks for.
inline constexpr std::int64_t kSessionLogEntryCount = 100;

// The latest sessions that pass the filter (none: no filter sent), in the server's order, each with
// its logs, queries and messages sorted by `order`. Fails with ConfigNotSet without a connection and
// with the call's failures. Holds its own references to the connection and the filter, so the caller
// may be gone when the answer arrives.
QCoro::Task<SessionLogList> fetchSessionLog(std::shared_ptr<ConfigHandler> config,
                                            std::shared_ptr<SessionLogFilter> filter);

} // namespace corvane
