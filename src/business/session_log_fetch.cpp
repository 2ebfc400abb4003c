/*
 * Asks the connection's insights endpoint for the latest sessions and sorts each one's entries
 * before returning the list.
 */
#include "business/session_log_fetch.h"

#include "business/config_handler.h"
#include "business/config_not_set.h"
#include "extensions/session_log_info_extension.h"
#include "protocol/service/endpoints/client.h"

namespace corvane {

QCoro::Task<SessionLogList> fetchSessionLog(std::shared_ptr<ConfigHandler> config,
                                            std::shared_ptr<SessionLogFilter> filter) {
    if (!config) {
        throw ConfigNotSet();
    }
    const std::optional<std::int64_t> count = kSessionLogEntryCount;
    std::shared_ptr<SessionLogResult> result =
        co_await config->client().insights.getSessionLog(count, filter);
    // Sorts in place, so it has to run before the return statement moves the list out of the
    // answer.
    sortSessionLogEntries(result->sessionLog);
    co_return std::move(result->sessionLog);
}

} // namespace corvane
