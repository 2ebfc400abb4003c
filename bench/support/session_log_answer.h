/*
 * Builds synthetic session logs in memory and encodes them to the text a client would receive, so
 * parsing, decoding and display can be measured without a live service. Callers normally go
 * through answer(), which looks up the requested size in a cache and runs makeAnswer() only on a
 * miss. All content derives from the session and entry indexes, with no clock or random source, so
 * equal sizes describe equal records in every run.
 */
#pragma once

// A getSessionLog answer of a chosen size for the benchmarks: mostly log lines, some queries and some
// stream messages, one log line in twenty failing with a stack trace.

#include "client/serialization/serialization_manager.h"
#include "protocol/service/session_log_result.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace corvane::bench {

inline const char* const stackTrace =
    "#0      UserRepository.findById (package:shop_server/src/user_repository:88:14)\n"
    "#1      <asynchronous suspension>\n"
    "#2      OrderEndpoint.checkout (package:shop_server/src/order_endpoint:41:22)\n"
    "#3      <asynchronous suspension>\n"
    "#4      MethodConnector.call (package:framework/src/server/endpoint_dispatch:512:7)\n"
    "#5      Server._handleRequest (package:framework/src/server/server:301:19)\n";

// The quotes here, like the line ends in stackTrace, have to be escaped in JSON, so a parser must
// unescape text as well as copy it.
inline const char* const queries[] = {
    "SELECT \"id\", \"email\", \"created\" FROM \"user\" WHERE \"id\" = 1842 LIMIT 1",
    "INSERT INTO \"order\" (\"userId\", \"total\", \"status\") VALUES (1842, 129.95, 'pending') RETURNING *",
    "UPDATE \"inventory\" SET \"reserved\" = \"reserved\" + 3 WHERE \"sku\" = 'SKU-77812'",
};

inline const char* const messages[] = {
    "Checkout started for cart 9f1c2a7e-4b1d-4e0a-9a77-3c1d2b8e6f10 with 3 items",
    "Payment provider answered in 412 ms: authorised, reference PAY-2024-03-05-000184",
    "Inventory reservation failed for SKU-77812: requested 3, available 2; retrying with backorder",
    "Sending confirmation e-mail to customer 1842 (template order_confirmation_v3, locale en-US)",
};

// Sessions start a minute apart and entries follow every 1.25 ms: at(2, 4) is 120.005 s past the
// base. The LL factors keep the products in 64 bits; in a 32-bit int the session term would
// overflow from session 36.
inline DateTime at(int session, int entry) {
    return DateTime::fromMicrosecondsSinceEpoch(1'709'647'629'000'000 + session * 60'000'000LL +
                                                entry * 1'250LL);
}

// A session log answer of `sessions` sessions with `entries` entries each: mostly log lines, some
// queries and some stream messages, one log line in twenty failing with a stack trace.
inline std::string makeAnswer(int sessions, int entries) {
    auto result = std::make_shared<SessionLogResult>();
    for (int s = 0; s < sessions; ++s) {
        auto info = std::make_shared<SessionLogInfo>();
        auto session = std::make_shared<SessionLogEntry>();
        // Must be set before the entries are built, as they read it back through id.value().
        session->id = 100'000 + s;
        session->serverId = "default";
        session->time = at(s, 0);
        session->endpoint = "order";
        session->method = "checkout";
        session->duration = 0.4127 + s * 0.001;
        // Matches the queries generated below when entries is a multiple of ten: 50 gives 15.
        session->numQueries = entries * 3 / 10;
        session->slow = s % 7 == 0;
        if (s % 9 == 0) {
            session->error = "StateError: inventory reservation failed for SKU-77812";
            session->stackTrace = stackTrace;
        }
        session->authenticatedUserId = 1842;
        session->isOpen = false;
        session->touched = at(s, entries);
        info->sessionLogEntry = session;
        for (int e = 0; e < entries; ++e) {
            // Entries 5, 25, 45 and so on; their last digit is 5, so they always land in the log
            // branch. With 1,000 entries, 50 of the 600 log lines fail.
            const bool failed = e % 20 == 5;
            if (e % 10 < 6) {
                auto log = std::make_shared<LogEntry>();
                // Unique within a kind up to 10,000 entries per session; beyond that, entry 10,000
                // of session 0 would share its id with entry 0 of session 1.
                log->id = s * 10'000LL + e;
                log->sessionLogId = session->id.value();
                log->serverId = "default";
                log->time = at(s, e);
                log->logLevel = failed ? LogLevel::error : LogLevel::info;
                log->message = messages[e % 4];
                if (failed) {
                    log->error = "TimeoutException after 0:00:05.000000: Future not completed";
                    log->stackTrace = stackTrace;
                }
                // The position counts across all three kinds, so sorting by it restores how logs,
                // queries and messages interleaved.
                log->order = e;
                info->logs.push_back(log);
            } else if (e % 10 < 9) {
                auto query = std::make_shared<QueryLogEntry>();
                query->id = s * 10'000LL + e;
                query->serverId = "default";
                query->sessionLogId = session->id.value();
                query->query = queries[e % 3];
                query->duration = 0.000731 * (e % 13 + 1);
                query->numRows = e % 5;
                query->slow = false;
                query->order = e;
                info->queries.push_back(query);
            } else {
                auto message = std::make_shared<MessageLogEntry>();
                message->id = s * 10'000LL + e;
                message->sessionLogId = session->id.value();
                message->serverId = "default";
                message->messageId = e;
                message->endpoint = "orderUpdates";
                message->messageName = "OrderStatusChanged";
                message->duration = 0.0125;
                // Every second message: 9 succeeds, 19 fails.
                if (e % 20 == 19) {
                    message->error = "Connection closed by client";
                }
                message->slow = false;
                message->order = e;
                info->messages.push_back(message);
            }
        }
        result->sessionLog.push_back(info);
    }
    return SerializationManager::encode(result);
}

// Made once per size and kept.
inline const std::string& answer(int sessions, int entries) {
    static std::map<std::pair<int, int>, std::string> cache;
    // A new size gets an empty string here, which marks it as not made yet. Map nodes do not move,
    // so references returned earlier stay valid when other sizes are added. The map has no lock:
    // call from one thread at a time.
    auto& text = cache[{sessions, entries}];
    if (text.empty()) {
        text = makeAnswer(sessions, entries);
    }
    return text;
}

} // namespace corvane::bench
