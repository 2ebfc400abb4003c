/*
 * Makes up sessions with their logs, queries and stream messages from one random generator.
 * makeSession fills in id, time and server, lets one of four kinds of session add its entries, and
 * ends with finish(), which numbers the entries by time. startUs_ is the moment the data is taken,
 * against which ages, durations and open sessions are measured. All draws come from the same
 * sequence, so adding, removing or moving one changes what is generated after it.
 */
#include "sample_server/core/session_generator.h"

#include "sample_server/core/stack_trace_writer.h"

#include <algorithm>

namespace corvane::sample {

namespace {

constexpr std::int64_t millisecond = 1'000;
constexpr std::int64_t second = 1'000'000;
constexpr std::int64_t minute = 60 * second;

DateTime at(std::int64_t microseconds) {
    return DateTime::fromMicrosecondsSinceEpoch(microseconds);
}

double seconds(std::int64_t microseconds) {
    return static_cast<double>(microseconds) / 1e6;
}

// Enough look-ups of one shape for the tool to flag them (it flags five or more).
constexpr std::int64_t fewestItemsPerOrder = 5;

const std::vector<std::string> messageNames = {"OrderStatusChanged", "ShipmentUpdate", "DeliveryEstimate"};

} // namespace

SessionGenerator::SessionGenerator(std::uint64_t seed, DateTime startTime)
    : random_(seed)
    , startUs_(startTime.microsecondsSinceEpoch()) {}

std::vector<std::shared_ptr<SessionLogInfo>> SessionGenerator::generate(int count) {
    // Start times walk back from the start of the server, newest first; the sessions are then
    // made oldest first so that ids and entry ids grow with time, as a server hands them out.
    std::vector<std::int64_t> starts;
    std::int64_t time = startUs_ - random_.uniformInt(1 * second, 3 * second);
    for (int i = 0; i < count; ++i) {
        starts.push_back(time);
        // The smaller of two draws lies a third of the way up on average, so the gap is about 25 s
        // and 320 sessions cover a little over two hours. Gaps are at least 2 s, so no two start
        // at once.
        time -= static_cast<std::int64_t>(random_.skewedLow(2.0 * second, 70.0 * second));
    }
    std::vector<std::shared_ptr<SessionLogInfo>> sessions;
    sessions.reserve(starts.size());
    std::int64_t id = 1;
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        sessions.push_back(makeSession(id++, *it));
    }
    std::reverse(sessions.begin(), sessions.end());
    return sessions;
}

std::shared_ptr<SessionLogInfo> SessionGenerator::generateAt(std::int64_t id, DateTime now,
                                                             std::int64_t maxAgeUs) {
    // Durations are bounded by the moment the data is taken: here, the arrival.
    startUs_ = now.microsecondsSinceEpoch();
    // The upper bound is raised to 2 ms if need be, since uniformInt requires low <= high. An age
    // of 2 ms or more leaves call() a duration of at least 1 ms.
    const std::int64_t ageUs = random_.uniformInt(2 * millisecond, std::max(maxAgeUs, 2 * millisecond));
    return makeSession(id, startUs_ - ageUs);
}

// Id, time and server have to be set before the kind is chosen: the methods below copy id and
// server into each entry, and the server decides whether a session may be open.
std::shared_ptr<SessionLogInfo> SessionGenerator::makeSession(std::int64_t id, std::int64_t startUs) {
    Session session;
    session.info = std::make_shared<SessionLogInfo>();
    session.info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    session.startUs = startUs;
    SessionLogEntry& entry = *session.info->sessionLogEntry;
    entry.id = id;
    entry.time = at(startUs);
    entry.serverId = pickServer(startUs);

    // Shares are 66% method calls, 14% streams, 14% future calls and 6% module calls.
    const double kind = random_.unit();
    if (kind < 0.66) {
        methodCall(session);
    } else if (kind < 0.80) {
        stream(session);
    } else if (kind < 0.94) {
        futureCall(session);
    } else {
        moduleCall(session);
    }
    finish(session);
    return session.info;
}

std::string SessionGenerator::pickServer(std::int64_t startUs) {
    // Server 2 can be drawn only for sessions that began before it fell silent; later ones get 0
    // or 1.
    const bool stoppedServerRan = startUs < startUs_ - stoppedServerSilenceUs;
    return std::to_string(random_.uniformInt(0, stoppedServerRan ? 2 : 1));
}

void SessionGenerator::methodCall(Session& session) {
    const auto& endpoints = EndpointCatalogue::shop().endpoints();
    std::vector<const EndpointCatalogue::Endpoint*> callable;
    for (const auto& endpoint : endpoints) {
        // The first method stands for the whole endpoint: one that streams leaves the endpoint
        // out. Each endpoint needs at least one method, and at least one endpoint must remain,
        // because pick() cannot draw from an empty list.
        if (!endpoint.methods.front().streaming) {
            callable.push_back(&endpoint);
        }
    }
    Subject subject;
    subject.source = random_.pick(callable);
    subject.methodIndex = static_cast<std::size_t>(
        random_.uniformInt(0, static_cast<std::int64_t>(subject.source->methods.size()) - 1));
    subject.table = subject.source->name == "cart" ? "cart_item" : subject.source->name;
    SessionLogEntry& entry = *session.info->sessionLogEntry;
    entry.endpoint = subject.source->name;
    entry.method = subject.source->methods[subject.methodIndex].name;
    if (random_.chance(0.5)) {
        entry.authenticatedUserId = random_.uniformInt(1, 250);
    }
    call(session, subject, true, true);
}

void SessionGenerator::futureCall(Session& session) {
    Subject subject;
    subject.source = &random_.pick(EndpointCatalogue::shop().futureCalls());
    subject.table = subject.source->name == "sendOrderReceipt" ? "order" : "inventory";
    // The endpoint stays unset, which is how SessionDataSet::matches() tells a future call from a
    // method call.
    session.info->sessionLogEntry->method = subject.source->name;
    call(session, subject, true, false);
}

void SessionGenerator::moduleCall(Session& session) {
    SessionLogEntry& entry = *session.info->sessionLogEntry;
    const bool email = random_.chance(0.5);
    entry.module = "corvane_auth";
    entry.endpoint = email ? "email" : "status";
    entry.method = email ? "authenticate" : "getUserInfo";
    Subject subject;
    subject.table = email ? "corvane_auth_email_auth" : "corvane_auth_user_info";
    // Without a source in the subject there is no catalogue entry to build stack traces from, so
    // the session itself never fails and gets no per-item queries.
    call(session, subject, false, false);
}

// Fills in a call that is not a stream: queries and logs are scattered over its span, then failure
// and state are decided. elapsedUs, the time from its start to startUs_, bounds the span.
void SessionGenerator::call(Session& session, const Subject& subject, bool mayFail, bool mayStayOpen) {
    SessionLogEntry& entry = *session.info->sessionLogEntry;
    const std::int64_t elapsedUs = startUs_ - session.startUs;
    // Server 2 has stopped, so none of its sessions can still be open. The tests run left to right
    // and a chance is drawn only when reached, so their order is part of the generated result.
    const bool open = mayStayOpen && random_.chance(0.03) && entry.serverId != "2";
    const bool slow = !open && random_.chance(0.12);
    // A failure needs the source, because traceOfThrow() dereferences it.
    const bool failed = mayFail && subject.source && random_.chance(0.10);
    std::int64_t durationUs =
        slow ? random_.uniformInt(1'200 * millisecond, 6 * second)
             : static_cast<std::int64_t>(random_.skewedLow(3.0 * millisecond, 400.0 * millisecond));
    // A closed call must end at least 1 ms before the data is taken: one begun 1.5 s earlier that
    // drew 4 s is cut to 1.499 s.
    durationUs = std::min(durationUs, elapsedUs - millisecond);
    // An open call has no duration yet, so its entries fall within its first 30 s, or within the
    // time it has run if that is shorter.
    const std::int64_t spanUs = open ? std::min(elapsedUs, 30 * second) : durationUs;

    const int queryCount = static_cast<int>(random_.uniformInt(0, 5));
    std::vector<std::shared_ptr<QueryLogEntry>> queries;
    std::shared_ptr<QueryLogEntry> lastQuery;
    std::int64_t lastQueryOffset = -1;
    for (int i = 0; i < queryCount; ++i) {
        const bool slowQuery = random_.chance(slow ? 0.4 : 0.03);
        const std::int64_t offset = random_.uniformInt(0, spanUs);
        queries.push_back(addQuery(session, offset, subject, std::nullopt, slowQuery));
        // Offsets are not drawn in time order, so the latest query is tracked by offset. Starting
        // from -1 lets one at offset 0 count, which leaves lastQuery set whenever queries is not
        // empty.
        if (offset > lastQueryOffset) {
            lastQueryOffset = offset;
            lastQuery = queries.back();
        }
    }
    const int itemQueries = perItemQueries(session, subject, spanUs, slow);
    if (itemQueries > 0) {
        // The per-item queries are appended last, and finish() has not shuffled the list yet, so
        // the back holds the final one.
        lastQuery = session.info->queries.back();
        lastQueryOffset = spanUs;
    }
    const int logCount = static_cast<int>(random_.uniformInt(0, 4));
    for (int i = 0; i < logCount; ++i) {
        addLog(session, random_.uniformInt(0, spanUs), subject, std::nullopt);
    }

    if (failed) {
        if (!queries.empty() && random_.chance(0.5)) {
            // The last query failed and took the session down with it.
            failQuery(*lastQuery, subject);
            entry.error = lastQuery->error;
            entry.stackTrace = lastQuery->stackTrace;
        } else {
            entry.error = thrownError(subject);
            entry.stackTrace = traceOfThrow(subject);
        }
    } else if (!queries.empty() && random_.chance(0.03)) {
        // A failure the method caught: the query shows it, the session succeeded.
        failQuery(*random_.pick(queries), subject);
    }

    if (open) {
        entry.isOpen = true;
        entry.touched = at(startUs_ - random_.uniformInt(0, 2 * second));
    } else {
        entry.isOpen = false;
        entry.duration = seconds(durationUs);
        entry.numQueries = queryCount + itemQueries;
        entry.slow = slow;
        entry.touched = at(session.startUs + durationUs);
    }
}

// Adds the run of look-ups made by the create and get methods of the order endpoint in about half
// of their calls, and returns how many queries it added, or 0.
int SessionGenerator::perItemQueries(Session& session, const Subject& subject, std::int64_t spanUs,
                                     bool slow) {
    if (!subject.source || subject.source->name != "order") {
        return 0;
    }
    const std::string& method = subject.source->methods[subject.methodIndex].name;
    if ((method != "create" && method != "get") || !random_.chance(0.5)) {
        return 0;
    }
    // The order's items, then each item's product looked up on its own: one query per item, in a
    // steady rhythm after the first.
    const int items = static_cast<int>(random_.uniformInt(fewestItemsPerOrder, 14));
    const std::string orderId = std::to_string(random_.uniformInt(1000, 9999));
    std::int64_t offset = random_.uniformInt(0, spanUs / 4);
    auto lookUp = [&](std::string sql) {
        auto query = addQuery(session, offset, subject, std::nullopt, slow && random_.chance(0.2));
        // addQuery has already drawn a statement of its own; the pointer is shared with the
        // session, so replacing the text here changes the stored query.
        query->query = std::move(sql);
        // With a span of 280 ms and 12 items the run starts within 70 ms and each step is at most
        // about 20 ms. The minimum keeps late look-ups inside the call.
        offset = std::min(spanUs, offset + random_.uniformInt(0, spanUs / (items + 2) + 1));
    };
    lookUp("SELECT * FROM \"order_item\" WHERE \"orderId\" = " + orderId);
    for (int i = 0; i < items; ++i) {
        lookUp("SELECT * FROM \"product\" WHERE \"id\" = " + std::to_string(random_.uniformInt(1, 5000)));
    }
    return items + 1;
}

void SessionGenerator::stream(Session& session) {
    const auto& endpoints = EndpointCatalogue::shop().endpoints();
    Subject subject;
    for (const auto& endpoint : endpoints) {
        // The catalogue must hold a streaming endpoint, since the source is used below without a
        // test; with several, the last one is taken.
        if (endpoint.methods.front().streaming) {
            subject.source = &endpoint;
        }
    }
    subject.table = "order_event";
    SessionLogEntry& entry = *session.info->sessionLogEntry;
    entry.endpoint = subject.source->name;
    entry.method = subject.source->methods.front().name;
    entry.authenticatedUserId = random_.uniformInt(1, 250);

    const std::int64_t elapsedUs = startUs_ - session.startUs;
    const bool open = entry.serverId != "2" && random_.chance(0.35);
    // An open stream spans all the time since its start, a closed one 5 s to 15 minutes, cut to
    // end at least 1 ms before the data is taken.
    const std::int64_t durationUs =
        open ? elapsedUs : std::min(random_.uniformInt(5 * second, 15 * minute), elapsedUs - millisecond);

    addLog(session, 0, subject, std::nullopt);
    const int messageCount = static_cast<int>(random_.uniformInt(1, 8));
    std::int64_t offset = 0;
    int queryCount = 0;
    for (int i = 0; i < messageCount; ++i) {
        // Each step is at most an equal share of the duration, so no message starts after the end:
        // 8 messages in 80 s are at most 10 s apart.
        offset += random_.uniformInt(0, durationUs / messageCount);
        auto message = std::make_shared<MessageLogEntry>();
        // This id runs on across sessions, while messageId below counts from 1 within the stream.
        message->id = nextMessageId_++;
        message->sessionLogId = *entry.id;
        message->serverId = entry.serverId;
        message->messageId = i + 1;
        message->endpoint = subject.source->name;
        message->messageName = random_.pick(messageNames);
        message->slow = random_.chance(0.08);
        const std::int64_t messageUs =
            message->slow
                ? random_.uniformInt(1'100 * millisecond, 3 * second)
                : static_cast<std::int64_t>(random_.skewedLow(1.0 * millisecond, 300.0 * millisecond));
        message->duration = seconds(messageUs);
        if (random_.chance(0.07)) {
            message->error = "Bad state: Order " + std::to_string(random_.uniformInt(1000, 9999)) +
                             " is not being tracked";
            message->stackTrace = StackTraceWriter::thrownInMethod(*subject.source, 0, random_);
        }
        // The entry points into the message, which the shared pointer stored next keeps alive. The
        // object does not move when the list grows or is shuffled.
        session.entries.push_back({offset, &message->order});
        session.info->messages.push_back(message);

        const std::int64_t messageIdValue = message->messageId;
        for (std::int64_t n = random_.uniformInt(0, 2); n > 0; --n) {
            addLog(session, offset + random_.uniformInt(0, messageUs), subject, messageIdValue);
        }
        for (std::int64_t n = random_.uniformInt(0, 2); n > 0; --n) {
            addQuery(session, offset + random_.uniformInt(0, messageUs), subject, messageIdValue,
                     random_.chance(0.05));
            ++queryCount;
        }
    }

    if (random_.chance(0.08)) {
        entry.error = "SocketException: Connection reset by peer";
        entry.stackTrace = traceOfThrow(subject);
    }
    if (open) {
        entry.isOpen = true;
        entry.touched = at(startUs_ - random_.uniformInt(0, 20 * second));
    } else {
        entry.isOpen = false;
        entry.duration = seconds(durationUs);
        entry.numQueries = queryCount;
        // A stream is not marked slow however long it ran; its messages carry their own marks.
        entry.slow = false;
        entry.touched = at(session.startUs + durationUs);
    }
}

void SessionGenerator::addLog(Session& session, std::int64_t offsetUs, const Subject& subject,
                              std::optional<std::int64_t> messageId) {
    const SessionLogEntry& entry = *session.info->sessionLogEntry;
    auto log = std::make_shared<LogEntry>();
    log->id = nextLogId_++;
    log->sessionLogId = *entry.id;
    log->messageId = messageId;
    log->serverId = entry.serverId;
    log->time = at(session.startUs + offsetUs);
    const std::string name =
        entry.endpoint.value_or("") + (entry.endpoint ? "." : "") + entry.method.value_or("");
    const std::string number = std::to_string(random_.uniformInt(1000, 9999));

    const double level = random_.unit();
    // Shares are 25% debug, 43% info, 18% warning, 10% error and 4% fatal.
    if (level < 0.25) {
        log->logLevel = LogLevel::debug;
        log->message = "Cache miss for " + subject.table + ":" + number + ", loading from the database";
    } else if (level < 0.68) {
        log->logLevel = LogLevel::info;
        log->message = "Handling " + name + " for customer " + number;
    } else if (level < 0.86) {
        log->logLevel = LogLevel::warning;
        log->message = "Payment provider answered slowly (" + std::to_string(random_.uniformInt(800, 4000)) +
                       " ms); retrying once";
    } else if (level < 0.96) {
        log->logLevel = LogLevel::error;
        log->message = "Failed to notify the warehouse about order " + number;
        log->error = "HttpException: Connection refused, uri = http://warehouse.internal/orders/" + number;
    } else {
        log->logLevel = LogLevel::fatal;
        log->message = "Order " + number + " has no items\nThe order is kept for inspection.";
        log->error = "Bad state: empty order";
    }
    // Only the error and fatal branches set log->error, so the other levels never carry a trace.
    if (log->error && subject.source) {
        log->stackTrace = StackTraceWriter::loggedAt(*subject.source, subject.methodIndex);
    }
    if (random_.chance(0.1)) {
        log->reference = "req-" + std::to_string(random_.uniformInt(100000, 999999));
    }
    // The address has to be taken before log is moved from in the next line, which leaves the
    // pointer empty.
    session.entries.push_back({offsetUs, &log->order});
    session.info->logs.push_back(std::move(log));
}

std::shared_ptr<QueryLogEntry> SessionGenerator::addQuery(Session& session, std::int64_t offsetUs,
                                                          const Subject& subject,
                                                          std::optional<std::int64_t> messageId, bool slow) {
    const SessionLogEntry& entry = *session.info->sessionLogEntry;
    auto query = std::make_shared<QueryLogEntry>();
    query->id = nextQueryId_++;
    query->serverId = entry.serverId;
    query->sessionLogId = *entry.id;
    query->messageId = messageId;
    query->query = sql(subject);
    query->slow = slow;
    query->duration = seconds(slow ? random_.uniformInt(1'050 * millisecond, 4 * second)
                                   : static_cast<std::int64_t>(random_.skewedLow(200.0, 40.0 * millisecond)));
    query->numRows = random_.uniformInt(0, 40);
    session.entries.push_back({offsetUs, &query->order});
    session.info->queries.push_back(query);
    return query;
}

void SessionGenerator::failQuery(QueryLogEntry& query, const Subject& subject) {
    query.error = sqlError(subject);
    // A failed query has no row count, so the one drawn by addQuery is removed.
    query.numRows.reset();
    if (subject.source) {
        query.stackTrace = StackTraceWriter::failedQuery(*subject.source, subject.methodIndex, random_);
    }
}

std::string SessionGenerator::sql(const Subject& subject) {
    const std::string table = "\"" + subject.table + "\"";
    const std::string id = std::to_string(random_.uniformInt(1, 5000));
    switch (random_.uniformInt(0, 4)) {
    case 0:
        return "SELECT * FROM " + table + " WHERE \"id\" = " + id;
    case 1:
        return "SELECT \"id\", \"createdAt\" FROM " + table + " ORDER BY \"createdAt\" DESC LIMIT " +
               std::to_string(random_.uniformInt(10, 50)) + " OFFSET " +
               std::to_string(random_.uniformInt(0, 200));
    case 2:
        return "INSERT INTO " + table + " (\"customerId\", \"payload\") VALUES (" + id +
               ", '{\"source\":\"app\"}') RETURNING *";
    case 3:
        return "UPDATE " + table + " SET \"updatedAt\" = now() WHERE \"id\" = " + id;
    default:
        return "DELETE FROM " + table + " WHERE \"id\" = " + id;
    }
}

std::string SessionGenerator::sqlError(const Subject& subject) {
    std::string message;
    switch (random_.uniformInt(0, 3)) {
    case 0:
        message = "ERROR: duplicate key value violates unique constraint \"" + subject.table + "_pkey\"";
        break;
    case 1:
        message = "ERROR: deadlock detected";
        break;
    case 2:
        message = "ERROR: canceling statement due to statement timeout";
        break;
    default:
        message = "ERROR: column \"discount\" of relation \"" + subject.table + "\" does not exist";
        break;
    }
    return "CorvaneSqlException: " + message;
}

std::string SessionGenerator::thrownError(const Subject& subject) {
    const std::string number = std::to_string(random_.uniformInt(1000, 9999));
    switch (random_.uniformInt(0, 3)) {
    case 0:
        return "Bad state: no " + subject.table + " with id " + number;
    case 1:
        // The number lies between 1000 and 9999, so its first digit is never 0: 4821 gives -4.
        return "Invalid argument(s): quantity must be positive, was -" + number.substr(0, 1);
    case 2:
        return "FormatException: Unexpected character (at character 1)\n<html>\n^";
    default:
        return "TimeoutException after 0:00:05.000000: Payment provider did not answer";
    }
}

std::string SessionGenerator::traceOfThrow(const Subject& subject) {
    // Callers must make sure that the subject has a source.
    return StackTraceWriter::thrownInMethod(*subject.source, subject.methodIndex, random_);
}

void SessionGenerator::finish(Session& session) {
    // Logs, queries and messages share one list here, so the numbers run across all three: a log
    // at offset 0, a message at 400 and a query at 650 become 0, 1 and 2. Entries at the same
    // offset keep the order in which they were added.
    std::stable_sort(session.entries.begin(), session.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.offsetUs < b.offsetUs; });
    std::int64_t order = 0;
    for (const Entry& entry : session.entries) {
        *entry.order = order++;
    }
    // The lists leave in no particular order, so a reader has to sort by the order field.
    // Shuffling moves only the shared pointers, and the numbers stay with their entries.
    random_.shuffle(session.info->logs);
    random_.shuffle(session.info->queries);
    random_.shuffle(session.info->messages);
}

} // namespace corvane::sample
