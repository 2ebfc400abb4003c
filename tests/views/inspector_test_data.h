/*
 * Builds filled-in log records for tests: a session, and the log, query and message entries that
 * would hang under it. The three entry kinds and the session share the session id 7, so a test can
 * put entries from here into the session's lists and they belong together. Each call makes a new
 * object, which the test may go on changing. The failure and stack trace flags fill their fields
 * separately for entries, while a failed session gets both.
 */
#pragma once

#include "protocol/service/session_log_info.h"

#include <memory>
#include <optional>
#include <string>

// Small records for the inspector's and the entry dialogs' tests.
namespace inspector_test {

using namespace corvane;

inline std::shared_ptr<LogEntry> logEntry(std::string message, std::optional<std::int64_t> messageId = {},
                                          LogLevel level = LogLevel::info, bool failed = false,
                                          bool withTrace = false) {
    // One counter for the whole test program, since an inline function has a single static:
    // numbers rise from 1 across tests, so compare orders with each other, not with fixed values.
    static std::int64_t order = 0;
    auto entry = std::make_shared<LogEntry>();
    entry->sessionLogId = 7;
    entry->messageId = messageId;
    entry->message = std::move(message);
    entry->logLevel = level;
    if (failed) {
        entry->error = "Bad state: order missing";
    }
    if (withTrace) {
        entry->stackTrace =
            "#0      OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:12:5)\n"
            "#1      main (dart:core/main.dart:1:1)";
    }
    entry->order = ++order;
    return entry;
}

inline std::shared_ptr<MessageLogEntry> message(std::int64_t messageId, std::string name, bool failed = false,
                                                bool withTrace = false) {
    auto message = std::make_shared<MessageLogEntry>();
    message->sessionLogId = 7;
    message->messageId = messageId;
    message->endpoint = "chat";
    message->messageName = std::move(name);
    if (failed) {
        message->error = "Bad state: Order 4242 was cancelled";
    }
    if (withTrace) {
        message->stackTrace = "#0      ChatEndpoint.handle (package:shop_server/src/endpoints/chat.dart:3:1)";
    }
    // The order is the message id itself, so messages sort by the id the test gives, whatever the
    // order of the calls.
    message->order = messageId;
    return message;
}

// Leaving out numRows means one row; pass an empty optional for a query without a count. The order
// field is not set here, so a test that sorts queries must set it.
inline std::shared_ptr<QueryLogEntry> query(std::string sql, double duration,
                                            std::optional<std::int64_t> numRows = 1, bool failed = false,
                                            bool withTrace = false) {
    auto query = std::make_shared<QueryLogEntry>();
    query->sessionLogId = 7;
    query->serverId = "default";
    query->query = std::move(sql);
    query->duration = duration;
    query->numRows = numRows;
    if (failed) {
        query->error = "PostgreSQLSeverity.error 42P01: relation \"orders\" does not exist";
    }
    if (withTrace) {
        query->stackTrace = "#0      OrderEndpoint.list (package:shop_server/src/endpoints/order.dart:30:9)";
    }
    return query;
}

inline std::shared_ptr<SessionLogInfo> session(bool failed = false) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->id = 7;
    info->sessionLogEntry->endpoint = "order";
    info->sessionLogEntry->method = "create";
    if (failed) {
        info->sessionLogEntry->error = "Exception: payment declined";
        info->sessionLogEntry->stackTrace =
            "#0      OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:12:5)";
    }
    return info;
}

} // namespace inspector_test
