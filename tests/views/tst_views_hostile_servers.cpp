// Servers under development crash, hang, answer garbage and restart. Whatever the server sends, each
// page ends in its error view with a readable message (or in the data, where the answer is valid)
// within the call's limits, and the event loop keeps turning the whole time.

#include "business/health_state.h"
#include "business/session_log_state.h"
#include "views/common/error_container.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/health/health_viewer.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/pages/error_page.h"

#include "sign_in_test_support.h"
#include "support/hostile_answers.h"
#include "support/loopback_server.h"
#include "support/peak_memory.h"
#include "view_test_support.h"

#include "views/logs/session_log_properties.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <fstream>
#include <functional>

#include <unistd.h>

using namespace corvane;
using namespace views_test;
using test_support::HostileHttpServer;
using test_support::writeFile;
namespace hostile = test_support::hostile;

namespace {

using Connection = HostileHttpServer::Connection;

// Short limits keep the suite fast; the answer limit is above the 10 MB string of one case.
const CallTimeouts kTimeouts{std::chrono::milliseconds(1500), std::chrono::milliseconds(700),
                             24LL * 1024 * 1024};

// Travels as a column of the test data, so it is declared as a metatype further down. A new page
// needs a branch in pageName, methodOf, validAnswer, wrongTypes and the switch of hostileAnswers,
// and a place in the page list of hostileAnswers_data.
enum class Page { sessions, logSettings, health };

const char* pageName(Page page) {
    switch (page) {
    case Page::sessions:
        return "sessions";
    case Page::logSettings:
        return "log settings";
    case Page::health:
        return "health";
    }
    return "";
}

// The endpoint method each page fetches its content with.
std::string methodOf(Page page) {
    switch (page) {
    case Page::sessions:
        return "getSessionLog";
    case Page::logSettings:
        return "getRuntimeSettings";
    case Page::health:
        return "getHealthData";
    }
    return {};
}

// Finds the method by plain text search instead of parsing: the body must hold the key and value
// with no space around the colon. {"method":"getHealthData"} gives getHealthData; a body without
// the key gives an empty name, which validAnswer answers with null.
std::string methodIn(const std::string& body) {
    const std::string key = "\"method\":\"";
    const std::size_t at = body.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size();
    // The second argument is a length, hence the subtraction. Without a closing quote find returns
    // npos and the huge length is clamped by substr to the end of the body.
    return body.substr(start, body.find('"', start) - start);
}

// Holds its own quotes, so it is spliced in as a complete JSON value. It must stay above kUser,
// whose initializer reads it: constants in one source file are initialized in the order they are
// written.
const std::string kTime = R"("2024-03-05T14:07:09.100Z")";

// One session with a single log entry and no queries or messages; the log carries the session's
// own id. logMessage is pasted in unescaped, so it must not contain quotes, backslashes or control
// characters, or the answer stops being valid JSON.
std::string sessionJson(int id, const std::string& logMessage = "started") {
    const std::string sid = std::to_string(id);
    return R"({"sessionLogEntry":{"id":)" + sid + R"(,"serverId":"default","time":)" + kTime +
           R"(,"touched":)" + kTime + R"(,"endpoint":"greeting","method":"hello","duration":0.25},)" +
           R"("queries":[],"logs":[{"sessionLogId":)" + sid + R"(,"serverId":"default","time":)" + kTime +
           R"(,"logLevel":1,"message":")" + logMessage + R"(","order":0}],"messages":[]})";
}

// Ids run from 1 to count, with a comma before each session but the first; a count of 0 gives an
// empty list. The tests rely on one table row for each session.
std::string sessionsJson(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        out += (i > 1 ? "," : "") + sessionJson(i);
    }
    return R"({"sessionLog":[)" + out + "]}";
}

const std::string kLogSettings =
    R"({"logLevel":1,"logAllSessions":false,"logAllQueries":false,"logSlowSessions":true,)"
    R"("logStreamingSessionsContinuously":false,"logSlowQueries":true,"logFailedSessions":true,)"
    R"("logFailedQueries":true,"slowSessionDuration":1,"slowQueryDuration":1})";

const std::string kHealth =
    R"({"metrics":[{"name":"corvane_cpu","serverId":"a","timestamp":"2024-03-05T10:36:00.000Z",)"
    R"("isHealthy":true,"value":0.25,"granularity":1}],"connectionInfos":[{"serverId":"a",)"
    R"("timestamp":"2024-03-05T10:36:00.000Z","active":2,"closing":0,"idle":1,"granularity":1}]})";

const std::string kUser = R"({"id":1,"userIdentifier":"developer@example.com","userName":"Developer",)"
                          R"("email":"developer@example.com","created":)" +
                          kTime + R"(,"scopeNames":[],"blocked":false})";

// A valid answer to every method the pages and the sign-in form call.
std::string validAnswer(const std::string& method) {
    if (method == "getSessionLog") {
        return sessionsJson(2);
    }
    if (method == "getRuntimeSettings") {
        return R"({"id":1,"logSettings":)" + kLogSettings +
               R"(,"logSettingsOverrides":[],"logServiceCalls":false,"logMalformedCalls":true})";
    }
    if (method == "getHealthData") {
        return kHealth;
    }
    if (method == "fetchFile") {
        return R"("greeting:\n  - hello:\n      name: String\n")";
    }
    // The account service: a successful sign-in, so an answer taken for valid would show.
    if (method == "getUserInfo") {
        return kUser;
    }
    if (method == "authenticate") {
        return R"({"success":true,"key":"test-key-not-secret","keyId":2,"userInfo":)" + kUser + "}";
    }
    if (method == "initiatePasswordReset" || method == "resetPassword") {
        return "true";
    }
    return "null";
}

// Every record of the answer has a field of the wrong type.
std::string wrongTypes(const std::string& method) {
    // The outer shape stays right, so the JSON parses and the failure has to come from reading the
    // fields: an id that is text, a serverId that is a number, a list where a time belongs.
    if (method == "getSessionLog") {
        return R"({"sessionLog":[{"sessionLogEntry":{"id":"one","serverId":7,"time":true,"touched":[]},)"
               R"("queries":{},"logs":"none","messages":1}]})";
    }
    if (method == "getRuntimeSettings") {
        return R"({"id":"1","logSettings":[],"logSettingsOverrides":{},"logServiceCalls":"no",)"
               R"("logMalformedCalls":0})";
    }
    // Reached for getHealthData, the one page method left: the case that uses this is run through
    // onlyFor, which passes nothing but the page's own method.
    return R"({"metrics":[{"name":1,"serverId":[],"timestamp":5,"isHealthy":"yes","value":"x",)"
           R"("granularity":"1"}],"connectionInfos":"none"})";
}

// The valid answer with one more key holding a value.
std::string withExtraKey(const std::string& method, const std::string& value) {
    // Works only for methods whose valid answer is a non-empty object. The opening brace is
    // dropped and written again in front of the new key: {"metrics":[]} with value 5 becomes
    // {"unknownKey":5,"metrics":[]}. The value must be complete JSON, including the quotes of a
    // string.
    std::string answer = validAnswer(method);
    return "{\"unknownKey\":" + value + "," + answer.substr(1);
}

// The whole answer: status, head and body, at once.
using Body = std::function<std::string(const std::string& method)>;
// The returned script runs long after this function has returned, so it captures its arguments by
// value. The body is built when a request comes in, from the method that request names, which lets
// one case serve several pages.
HostileHttpServer::Script sendAll(int status, Body body, std::string contentType = "application/json",
                                  std::string extraHeaders = {}) {
    return [=](Connection& c) {
        c.write(
            HostileHttpServer::answer(status, body(methodIn(c.requestBody())), contentType, extraHeaders));
    };
}

// Ignores the method, so the same bytes go to whichever page asks. The expected message of such a
// case therefore has to fit the three pages alike.
Body text(std::string body) {
    return [body](const std::string&) { return body; };
}

// Packed once, on first use (packing takes a second or more), from any server thread.
const std::string& gzipBomb() {
    static const std::string bomb = hostile::compressedZeros(1LL << 30, 31);
    return bomb;
}
const std::string& deflateBomb() {
    static const std::string bomb = hostile::compressedZeros(1LL << 30, 15);
    return bomb;
}
// 30 MB that pack to about 18 MB: the packed length is below the 24 MB limit, the answer is not.
std::string packedPastTheLimit(const std::string&) {
    static const std::string packed = hostile::compressed(hostile::scatteredLetters(30'000'000), 31);
    return packed;
}

// Copied freely between the list, the rows and the servers; name and message point at string
// literals, which outlive the copies.
struct Case {
    const char* name;
    HostileHttpServer::Script script;
    // A fragment of the message shown under "Details"; null when the answer is valid and the page
    // shows the data.
    const char* message;
    // The longest the event loop may stand still while the page waits.
    qint64 maxGapMs = 100;
};

// Brackets are balanced, nested(2) being [[]], so depth is the one thing wrong with the text.
// 100,000 levels make a body of just 200,000 bytes, far below the answer limit.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::vector<Case> hostileCases() {
    using namespace std::chrono_literals;
    const long long oneGigabyte = 1024LL * 1024 * 1024;
    std::vector<Case> cases;
    auto add = [&cases](const char* name, HostileHttpServer::Script script, const char* message) {
        cases.push_back(Case{name, std::move(script), message});
    };
    // Known and open: a body that arrives as fast as loopback allows, without end, is handed over by
    // Qt's network thread in bursts of queued pieces; the loop stands still for up to a few hundred
    // milliseconds before the answer limit stops it. Held to a looser bound so a worse stall shows.
    auto stallsUpTo = [&cases](qint64 ms) { cases.back().maxGapMs = ms; };
    // Bodies that are not the JSON of the answer.
    add("truncated JSON",
        sendAll(200,
                [](const std::string& m) { return validAnswer(m).substr(0, validAnswer(m).size() / 2); }),
        "Invalid JSON");
    add("empty body", sendAll(200, text("")), "Invalid JSON: Empty");
    add("invalid UTF-8 in a text", sendAll(200, text("{\"sessionLog\":[\"\xff\xfe\xc3\x28\"]}")),
        "not valid UTF-8");
    add("100,000 levels of nesting", sendAll(200, text(nested(100000))), "too deep");
    add("wrong types in every record", sendAll(200, wrongTypes), "is not a subtype of type");
    add("HTML error page with 200",
        sendAll(200, text("<html><body><h1>Internal error</h1></body></html>"), "text/html"), "Invalid JSON");
    add("NaN as a bare word", sendAll(200, text(R"({"sessionLog":NaN,"logSettings":NaN,"metrics":NaN})")),
        "Invalid JSON");
    add("Infinity as a bare word", sendAll(200, text(R"({"id":Infinity})")), "Invalid JSON");
    add("a list instead of an object", sendAll(200, text("[1,2,3]")),
        "type 'List' is not a subtype of type 'Map'");
    add("null for a record", sendAll(200, text("null")), "type 'Null' is not a subtype of type");
    add("garbage after the JSON",
        sendAll(200, [](const std::string& m) { return validAnswer(m) + "}}garbage"; }), "Invalid JSON");
    add("byte order mark before the JSON",
        sendAll(200, [](const std::string& m) { return "\xef\xbb\xbf" + validAnswer(m); }), "Invalid JSON");
    add("a 30-digit integer in a whole-number field",
        sendAll(200,
                text(R"({"sessionLog":[{"sessionLogEntry":{"id":123456789012345678901234567890}}],)"
                     R"("id":123456789012345678901234567890,"metrics":123456789012345678901234567890})")),
        "type 'double' is not a subtype of type");
    // Statuses other than 200.
    add("HTML page with 502",
        sendAll(502, text("<html><body>" + std::string(2'000'000, 'x') + "</body></html>"), "text/html"),
        "bytes), statusCode = 502");
    add("redirect to another address",
        sendAll(302, text(""), "text/plain", "Location: http://127.0.0.1:1/insights\r\n"),
        "statusCode = 302");
    add("permanent redirect with a body",
        sendAll(301, text("moved"), "text/plain", "Location: https://example.invalid/\r\n"),
        "statusCode = 301");
    add(
        "204 with no body",
        [](Connection& c) { c.write("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"); },
        "statusCode = 204");
    add("401 with garbage", sendAll(401, text("\x01\x02not json")), "Unauthorized");
    add("500 with a broken exception record", sendAll(500, text(R"({"className":"ServerException","data":)")),
        "Internal server error");
    // Broken HTTP.
    add(
        "not HTTP at all", [](Connection& c) { c.write("SSH-2.0-OpenSSH_9.2\r\n"); },
        "Connection closed by the server");
    add(
        "status line without a code", [](Connection& c) { c.write("HTTP/1.1 OK\r\n\r\n{}"); },
        "Connection closed by the server");
    add(
        "Content-Length that is not a number",
        [](Connection& c) {
            c.write("HTTP/1.1 200 OK\r\nContent-Length: lots\r\nConnection: close\r\n\r\n{}");
        },
        "is not a subtype of type");
    add(
        "broken chunk size",
        [](Connection& c) {
            c.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: "
                    "close\r\n\r\nzz\r\n{}\r\n0\r\n\r\n");
        },
        "Invalid JSON");
    add("gzip declared, plain text sent",
        sendAll(200, validAnswer, "application/json", "Content-Encoding: gzip\r\n"), "could not be unpacked");
    // Connections that break or stall.
    add(
        "accepts and never answers", [](Connection& c) { c.hang(); }, "No answer within");
    add(
        "accepts and closes at once", [](Connection&) {}, "Connection closed by the server");
    add(
        "head, then silence",
        [](Connection& c) {
            c.write(HostileHttpServer::head(200, "application/json", "Content-Length: 100\r\n"));
            c.hang();
        },
        "No answer within");
    add(
        "a body that trickles one byte a second",
        [](Connection& c) {
            const std::string body = validAnswer(methodIn(c.requestBody()));
            c.write(HostileHttpServer::head(200, "application/json",
                                            "Content-Length: " + std::to_string(body.size()) + "\r\n"));
            for (char byte : body) {
                if (!c.write(std::string_view(&byte, 1)) || !c.pause(1000ms)) {
                    return;
                }
            }
        },
        "No answer within");
    add(
        "a head that trickles",
        [](Connection& c) {
            for (char byte : std::string("HTTP/1.1 200 OK\r\n")) {
                if (!c.write(std::string_view(&byte, 1)) || !c.pause(200ms)) {
                    return;
                }
            }
        },
        "No answer within");
    add(
        "connection reset mid-body",
        [](Connection& c) {
            const std::string body = validAnswer(methodIn(c.requestBody()));
            c.write(HostileHttpServer::head(200, "application/json",
                                            "Content-Length: " + std::to_string(body.size()) + "\r\n") +
                    body.substr(0, body.size() / 2));
            c.pause(50ms);
            c.reset();
        },
        "Connection closed");
    add("closed mid-body", hostile::closedMidBody(), "Connection closed");
    add("a length above the body, the connection held open", hostile::lengthAboveBodyHeldOpen(),
        "No answer within");
    // Size.
    add("1 GB body, its length declared", hostile::declaredBodyOf(oneGigabyte), "is larger than 24 MB");
    add("1 GB body, streamed without a length", hostile::streamedBodyOf(oneGigabyte), "is larger than 24 MB");
    stallsUpTo(500);
    // Packed below the limit, unpacked past it: the limit holds for what the answer unpacks to.
    add("gzip answer that unpacks past the limit",
        sendAll(200, packedPastTheLimit, "application/json", "Content-Encoding: gzip\r\n"),
        "is larger than 24 MB");
    // Known: Qt unpacks each piece of 256 KB in one turn, in the event loop's thread, and counts
    // what it unpacked before handing it over; 140-150 ms measured for this row.
    stallsUpTo(250);
    add("gzip bomb",
        sendAll(
            200, [](const std::string&) { return gzipBomb(); }, "application/json",
            "Content-Encoding: gzip\r\n"),
        "could not be unpacked: a compression bomb");
    add("deflate bomb",
        sendAll(
            200, [](const std::string&) { return deflateBomb(); }, "application/json",
            "Content-Encoding: deflate\r\n"),
        "could not be unpacked: a compression bomb");
    // Valid answers in unusual forms: the data is shown.
    add("duplicate keys",
        sendAll(200,
                [](const std::string& m) {
                    const std::string valid = validAnswer(m);
                    return valid.substr(0, valid.size() - 1) + "," + valid.substr(1, valid.size() - 2) + "}";
                }),
        nullptr);
    add("10 MB in one log message",
        sendAll(200,
                [](const std::string& m) {
                    return m == "getSessionLog"
                               ? R"({"sessionLog":[)" + sessionJson(1, std::string(10'000'000, 'm')) + "]}"
                               : withExtraKey(m, "\"" + std::string(10'000'000, 'm') + "\"");
                }),
        nullptr);
    // Known: the 10 MB text is copied twice more in the one turn that reads it (into the parser's
    // string buffer, then into the record), all fresh memory; where the system is slow to hand that
    // out (120-130 ms measured on the test machine, before and after this bound was set), it alone
    // passes 100 ms. Held to a looser bound so a worse stall shows.
    stallsUpTo(250);
    add("1e400 and a 30-digit integer in skipped keys",
        sendAll(200,
                [](const std::string& m) {
                    return withExtraKey(m, "[1e400,-1e400,123456789012345678901234567890]");
                }),
        nullptr);
    add(
        "the answer in chunks",
        [](Connection& c) {
            const std::string body = validAnswer(methodIn(c.requestBody()));
            c.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                    "Connection: close\r\n\r\n");
            for (std::size_t i = 0; i < body.size(); i += 7) {
                const std::string piece = body.substr(i, 7);
                char size[16];
                std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                c.write(size + piece + "\r\n");
            }
            c.write("0\r\n\r\n");
        },
        nullptr);
    return cases;
}

// Which case answers the page's own method; every other call (the endpoint catalogue) is answered
// with valid data, so each row shows one fault.
HostileHttpServer::Script onlyFor(Page page, HostileHttpServer::Script script) {
    // Takes copies of page and script, as the server calls this for as long as it runs. The method
    // in the request decides: for the health page, getHealthData gets the hostile script and
    // fetchFile gets a normal answer.
    return [page, script](Connection& c) {
        if (methodIn(c.requestBody()) == methodOf(page)) {
            script(c);
        } else {
            c.write(HostileHttpServer::answer(200, validAnswer(methodIn(c.requestBody()))));
        }
    };
}

// Measures the longest time the event loop went without turning.
struct LoopWatch {
    // The timer asks for a tick every 10 ms and each tick measures the time since the one before,
    // so a loop blocked for 300 ms shows as a gap of at least 300. A block still going on is
    // counted only at the next tick. The first gap is measured from construction, so create the
    // watch right before the part to be measured.
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestGap = 0;
    LoopWatch() {
        timer.setInterval(10);
        // The lambda holds this, so the object must stay where it was built; the connection ends
        // together with the timer it belongs to.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
};

// The port goes into the project's development configuration, and that is how a test decides which
// server the pages call. Returns the path of the project folder.
QString writeProjectFor(const QString& root, int port) {
    return test_support::writeProjectFolder(
        root, "shop_server",
        test_support::ProjectFolder::named("shop_server", {"development"}, port)
            .with("passwords.yaml", "shared:\n  serviceSecret: hostile-test-secret\n"));
}

// Takes the first visible match. Pages keep hidden buttons with the same label, and a widget
// counts as hidden while any of its parents is. Returns null when there is none.
QPushButton* buttonIn(const QWidget* root, const QString& label) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == label && b->isVisible()) {
            return b;
        }
    }
    return nullptr;
}

// The page's shown error text, read from the "Error Details" dialog its "Details" button opens.
QString shownErrorText(QWidget& page) {
    QPushButton* details = buttonIn(&page, "Details");
    if (!details) {
        return {};
    }
    // The dialog is looked for directly after the click, so it must open without running an event
    // loop of its own; a modal exec would keep this call from returning.
    details->click();
    QDialog* dialog = nullptr;
    // The dialog is a window of its own and is therefore sought among the top-level widgets. The
    // title sets it apart from the log settings page, which is a dialog too, and the visibility
    // check passes over dialogs closed earlier.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QDialog*>(top);
            candidate && candidate->windowTitle() == "Error Details" && candidate->isVisible()) {
            dialog = candidate;
        }
    }
    if (!dialog) {
        return {};
    }
    const auto* error = dialog->findChild<ErrorContainer*>();
    // The text is copied before the dialog is closed. With no error container it stays empty, like
    // the early returns above, and the caller rejects an empty text.
    const QString text = error ? error->text() : QString();
    dialog->close();
    dialog->deleteLater();
    return text;
}

// The second number in statm is the resident size in pages, so it is multiplied by the page size:
// 25,000 pages of 4096 bytes are 102,400,000 bytes. This file exists on Linux; where it cannot be
// read the result is 0.
qint64 residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Asks for the table as well as the data, because the widgets are built after the provider has
// settled. Callers use table() without a null check once this is true.
bool sessionsLoaded(LogViewer& page) {
    return page.sessionLogState().sessionLogProvider.get().hasData() && page.table();
}

// The account operations whose service call a row makes hostile.
enum class AccountStep { refreshAtStart, signIn, setNewPassword };

const char* accountStepName(AccountStep step) {
    switch (step) {
    case AccountStep::refreshAtStart:
        return "refresh of a stored user at start";
    case AccountStep::signIn:
        return "\"Sign In\"";
    case AccountStep::setNewPassword:
        return "\"Sign In\" with a new password";
    }
    return "";
}

// Names the one call that is made hostile for a step. For a new password that is resetPassword;
// the request for the code goes out earlier and must succeed, or the form never reaches the fields
// for the code and the password.
std::string accountMethodOf(AccountStep step) {
    switch (step) {
    case AccountStep::refreshAtStart:
        return "getUserInfo";
    case AccountStep::signIn:
        return "authenticate";
    case AccountStep::setNewPassword:
        return "resetPassword";
    }
    return {};
}

// The hostile script answers the step's own call and counts it; the service knows no user at
// start-up for the form's steps and accepts the request for a reset code.
HostileHttpServer::Script onlyForAccount(AccountStep step, HostileHttpServer::Script script,
                                         std::shared_ptr<std::atomic<int>> hits) {
    return [step, script, hits](Connection& c) {
        const std::string method = methodIn(c.requestBody());
        if (method == accountMethodOf(step)) {
            // Counted before the script starts, as a script may hang for as long as the call
            // lasts. The counter is shared because the server holds a copy of this function, and
            // atomic so that the test may read it while the server runs.
            ++*hits;
            script(c);
        } else {
            c.write(HostileHttpServer::answer(200, method == "getUserInfo" ? "null" : validAnswer(method)));
        }
    };
}

// A free function with pointer parameters: they are copied into the coroutine and stay valid after
// it suspends. done is set last, so whoever sees it true may read refreshed.
QCoro::Task<> initializeInto(SessionManager* session, bool* done, bool* refreshed) {
    *refreshed = co_await session->initialize();
    *done = true;
}

// The answers of the account rows: each kind of fault once.
const char* const kAccountCases[] = {
    "truncated JSON",
    "not HTTP at all",
    "accepts and never answers",
    "a body that trickles one byte a second",
    "connection reset mid-body",
    "1 GB body, its length declared",
    "HTML error page with 200",
    "redirect to another address",
    "204 with no body",
    "100,000 levels of nesting",
};

} // namespace

// Lets the test data carry the enums as column types. The macro must stand outside any namespace
// and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(AccountStep)

class TestHostileServers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(hostileCases().size() >= 30);
        // Packed before any row asks, so no server thread packs them while a call waits.
        QVERIFY(!gzipBomb().empty() && !deflateBomb().empty() && !packedPastTheLimit({}).empty());
    }

    void hostileAnswers_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<Page>("page");
        const std::vector<Case> cases = hostileCases();
        for (Page page : {Page::sessions, Page::logSettings, Page::health}) {
            for (std::size_t i = 0; i < cases.size(); ++i) {
                QTest::addRow("%s: %s", pageName(page), cases[i].name) << int(i) << page;
            }
        }
    }
    void hostileAnswers() {
        QFETCH(int, index);
        QFETCH(Page, page);
        const Case hostile = hostileCases()[static_cast<std::size_t>(index)];
        HostileHttpServer server(onlyFor(page, hostile.script));
        Fixture fixture;
        const QString path = writeProjectFor(fixture.dir.path(), server.port());
        AppState& state = fixture.start({path}, path);
        state.setCallTimeouts(kTimeouts);
        QVERIFY(state.projectConfigProvider.get());

        const long long heldBefore = test_support::resetPeakMemory();
        QElapsedTimer elapsed;
        elapsed.start();
        std::unique_ptr<QWidget> widget;
        std::function<bool()> settled;
        std::function<bool()> hasData;
        std::function<std::string()> error;
        switch (page) {
        case Page::sessions: {
            auto* viewer = new LogViewer(state);
            widget.reset(viewer);
            const auto& cell = viewer->sessionLogState().sessionLogProvider;
            settled = [&cell] { return !cell.get().isLoading(); };
            hasData = [viewer] {
                return sessionsLoaded(*viewer) && viewer->table()->sessionModel()->rowCount() > 0;
            };
            error = [&cell] { return cell.get().hasError() ? errorText(cell.get().error()) : std::string(); };
            break;
        }
        case Page::health: {
            auto* viewer = new HealthViewer(state);
            widget.reset(viewer);
            const auto& cell = viewer->health().healthDataProvider;
            settled = [&cell] { return !cell.get().isLoading(); };
            hasData = [&cell] { return cell.get().hasData(); };
            error = [&cell] { return cell.get().hasError() ? errorText(cell.get().error()) : std::string(); };
            break;
        }
        case Page::logSettings: {
            auto* dialog = new LogSettingsDialog(state);
            widget.reset(dialog);
            settled = [dialog] { return dialog->loadedSettings() || dialog->findChild<ErrorPage*>(); };
            hasData = [dialog] { return dialog->loadedSettings() != nullptr; };
            error = [] { return std::string(); };
            break;
        }
        }
        widget->resize(1000, 700);
        LoopWatch watch;
        if (auto* dialog = qobject_cast<QDialog*>(widget.get())) {
            dialog->open();
        } else {
            widget->show();
        }
        const qint64 limit = (kTimeouts.connection + kTimeouts.response).count();
        QTRY_VERIFY_WITH_TIMEOUT(settled(), int(limit) + 2000);
        // The page shows the outcome (the error page is built after the cell settles).
        QTRY_VERIFY(hasData() || widget->findChild<ErrorPage*>());
#if !defined(__SANITIZE_ADDRESS__)
        // The address sanitizer slows every allocation several times: time bounds are checked
        // in the normal build only; the outcome below is checked in both.
        const qint64 took = elapsed.elapsed();
        QVERIFY2(took < limit, qPrintable(QString::number(took) + " ms"));
        QVERIFY2(watch.longestGap < hostile.maxGapMs,
                 qPrintable(QString::number(watch.longestGap) + " ms without a turn"));
#endif

        if (hostile.message == nullptr) {
            qInfo().noquote() << pageName(page) << "|" << hostile.name << "| peak"
                              << test_support::peakMemoryMb() << "MB (from" << heldBefore << "MB) | data";
            QVERIFY2(hasData(), qPrintable(QString::fromStdString(error())));
            QVERIFY(!widget->findChild<ErrorPage*>());
            return;
        }
        QVERIFY2(!hasData(), "an answer meant as invalid was shown as data");
        auto* errorPage = widget->findChild<ErrorPage*>();
        QVERIFY(errorPage);
        QTRY_VERIFY(errorPage->isVisible());
        QVERIFY(visibleLabel(widget.get(), "Failed to connect") ||
                visibleLabel(widget.get(), "Some exception happened"));
        const QString shown = shownErrorText(*widget);
        QVERIFY2(!shown.trimmed().isEmpty(), hostile.name);
        QVERIFY2(shown.size() < 2000, qPrintable(QString::number(shown.size()) + " characters"));
        QVERIFY2(!shown.contains(QChar::ReplacementCharacter), qPrintable(shown));
        QVERIFY2(shown.contains(QString::fromUtf8(hostile.message)), qPrintable(shown));
        if (page != Page::logSettings) {
            QCOMPARE(shown, QString::fromStdString(error()));
        }
        qInfo().noquote() << pageName(page) << "|" << hostile.name << "| peak" << test_support::peakMemoryMb()
                          << "MB (from" << heldBefore << "MB) |" << shown.left(200);
    }

    // The account service as the hostile server. A failed refresh at start keeps the stored user
    // (the window opens on the home page); a failed call of the form shows the form's own message
    // under its field and gives the form back. Each within the call's limits, the loop turning.
    void hostileAccountService_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<AccountStep>("step");
        const std::vector<Case> cases = hostileCases();
        for (AccountStep step :
             {AccountStep::refreshAtStart, AccountStep::signIn, AccountStep::setNewPassword}) {
            for (const char* name : kAccountCases) {
                const auto it = std::find_if(cases.begin(), cases.end(), [name](const Case& c) {
                    return std::string_view(c.name) == name;
                });
                QVERIFY2(it != cases.end(), name);
                QTest::addRow("%s: %s", accountStepName(step), name) << int(it - cases.begin()) << step;
            }
        }
    }
    void hostileAccountService() {
        QFETCH(int, index);
        QFETCH(AccountStep, step);
        const Case hostile = hostileCases()[static_cast<std::size_t>(index)];
        const long long heldBefore = test_support::resetPeakMemory();
        auto hits = std::make_shared<std::atomic<int>>(0);
        HostileHttpServer server(onlyForAccount(step, hostile.script, hits));
        const std::string host = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
        Fixture fixture;
        // The project's own server is not there: the home page only needs a project to show.
        const QString path = writeProjectFor(fixture.dir.path(), 1);
        AppState& state = fixture.start({path}, path);
        const QString prefsPath = fixture.dir.path() + "/prefs.ini";
        const qint64 limit = (kTimeouts.connection + kTimeouts.response).count();
        QElapsedTimer elapsed;
        std::unique_ptr<LoopWatch> watch;
        std::unique_ptr<SignedInAccount> stored;
        std::unique_ptr<AccountFixture> account;
        std::unique_ptr<CorvaneGuiApp> window;

        if (step == AccountStep::refreshAtStart) {
            stored = std::make_unique<SignedInAccount>(prefsPath);
            account = std::make_unique<AccountFixture>(prefsPath, host, stored->credentialService, kTimeouts);
            bool done = false;
            bool refreshed = true;
            watch = std::make_unique<LoopWatch>();
            elapsed.start();
            const QCoro::Task<> initializing = initializeInto(account->session.get(), &done, &refreshed);
            QTRY_VERIFY_WITH_TIMEOUT(done, int(limit) + 2000);
            QVERIFY2(!refreshed, "a failed refresh was reported as done");
        } else {
            account = std::make_unique<AccountFixture>(prefsPath, host,
                                                       AccountFixture::newCredentialService(), kTimeouts);
            QVERIFY(account->initialize());
            QVERIFY(!account->session->isSignedIn());
            window = std::make_unique<CorvaneGuiApp>(state, *account->session, *account->client,
                                                     Appearance::light);
            window->resize(900, 700);
            window->show();
            auto* page = qobject_cast<SignInPage*>(window->currentPage());
            QVERIFY(page);
            SignInWithEmail* form = page->form();
            if (formState(form) == "createAccount") {
                button(form, "I Have An Account Already")->click();
            }
            QCOMPARE(formState(form), "signIn");
            type(field(form, "Email"), "developer@example.com");
            if (step == AccountStep::setNewPassword) {
                button(form, "Reset Password")->click();
                button(form, "Reset Password")->click();
                QTRY_COMPARE(formState(form), "confirmPasswordReset");
                type(field(form, "Verification code"), "123456");
                type(field(form, "New password"), "long enough");
            } else {
                type(field(form, "Password"), "long enough");
            }
            watch = std::make_unique<LoopWatch>();
            elapsed.start();
            button(form, "Sign In")->click();
            const QStringList expected{step == AccountStep::signIn ? "Incorrect password" : "Incorrect code"};
            QTRY_COMPARE_WITH_TIMEOUT(visibleErrors(form), expected, int(limit) + 2000);
        }
#if !defined(__SANITIZE_ADDRESS__)
        const qint64 took = elapsed.elapsed();
        QVERIFY2(took < limit, qPrintable(QString::number(took) + " ms"));
        QVERIFY2(watch->longestGap < hostile.maxGapMs,
                 qPrintable(QString::number(watch->longestGap) + " ms without a turn"));
#endif
        QVERIFY2(*hits > 0, "the hostile answer was never asked for");
        qInfo().noquote() << accountStepName(step) << "|" << hostile.name << "| peak"
                          << test_support::peakMemoryMb() << "MB (from" << heldBefore << "MB)";

        if (step == AccountStep::refreshAtStart) {
            QVERIFY(account->session->isSignedIn());
            QCOMPARE(account->session->userInfo()->email,
                     std::optional<std::string>("developer@example.com"));
            window = std::make_unique<CorvaneGuiApp>(state, *account->session, *account->client,
                                                     Appearance::light);
            window->show();
            QVERIFY(qobject_cast<Home*>(window->currentPage()));
        } else {
            // Nobody signed in, and the form takes input again.
            QVERIFY(!account->session->isSignedIn());
            auto* page = qobject_cast<SignInPage*>(window->currentPage());
            QVERIFY(page);
            QVERIFY(page->form()->defaultButton()->isEnabled());
        }
    }

    // An answer whose declared size is above the limit is refused from its head alone, before any of
    // its body is read; the default limit is the documented 256 MB.
    void declaredSizeAboveTheLimitIsRefusedAtOnce() {
        const long long oneGigabyte = 1024LL * 1024 * 1024;
        // Declared before the server, whose script refers to it, so it is destroyed later. Atomic,
        // because the script writes it while the test reads it.
        std::atomic<long long> bodyBytesSent{0};
        HostileHttpServer server([&](Connection& c) {
            c.write(HostileHttpServer::head(200, "application/json",
                                            "Content-Length: " + std::to_string(oneGigabyte) + "\r\n"));
            // Sends in pieces of 64 KB and counts a piece only after it was written, up to 16,384
            // of them for the gigabyte. The first failed write ends the script, so the total shows
            // how far the server got before the client hung up.
            for (long long sent = 0; sent < oneGigabyte; sent += 64 * 1024) {
                if (!c.writeGenerated(64 * 1024)) {
                    return;
                }
                bodyBytesSent += 64 * 1024;
            }
        });
        Fixture fixture;
        const QString path = writeProjectFor(fixture.dir.path(), server.port());
        AppState& state = fixture.start({path}, path);
        // This test sets no limits of its own, so the value checked here is the default, and the
        // message below must name it.
        QCOMPARE(state.callTimeouts().maxAnswerBytes, 256LL * 1024 * 1024);
        const qint64 before = residentBytes();
        LogViewer page(state);
        page.show();
        const auto& cell = page.sessionLogState().sessionLogProvider;
        QTRY_VERIFY_WITH_TIMEOUT(cell.get().hasError(), 10000);
        QCOMPARE(QString::fromStdString(errorText(cell.get().error())),
                 "The answer from http://127.0.0.1:" + QString::number(server.port()) +
                     "/insights is larger than 256 MB");
        // What reached the socket buffers before the abort, not the gigabyte.
        QVERIFY2(bodyBytesSent < 64LL * 1024 * 1024, qPrintable(QString::number(bodyBytesSent.load())));
        // The first reading was taken before the page was built, so the page itself is part of the
        // growth. 64 MB leaves room for that and is still a quarter of what the limit would let
        // in.
        QVERIFY2(residentBytes() - before < 64LL * 1024 * 1024, "the body was held in memory");
    }

    // A server that restarts on another port: once the project's configuration names the new port,
    // refreshing the page reaches it; before that the old address fails like any gone server.
    void serverRestartedOnAnotherPort() {
        // Held by pointer so that it can be stopped in the middle of the test.
        auto first = std::make_unique<test_support::LoopbackServer>(
            test_support::LoopbackServer::Answer{200, sessionsJson(1), 0, 0});
        Fixture fixture;
        const QString path = writeProjectFor(fixture.dir.path(), first->port());
        AppState& state = fixture.start({path}, path);
        LogViewer page(state);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(sessionsLoaded(page), 10000);
        QCOMPARE(page.table()->sessionModel()->rowCount(), 1);
        const auto firstConnection = state.projectConfigProvider.get();

        first.reset();
        test_support::LoopbackServer second(test_support::LoopbackServer::Answer{200, sessionsJson(3), 0, 0});
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(page.sessionLogState().sessionLogProvider.get().hasError(), 10000);
        QTRY_VERIFY(visibleLabel(&page, "Failed to connect"));
        // A failed call must leave the connection settings alone, and the new server must have
        // seen no request: nothing has told the page about its port yet.
        QCOMPARE(state.projectConfigProvider.get(), firstConnection); // nothing was edited
        QVERIFY(second.requests().empty());

        // Writing the file changes nothing by itself; the refresh after it makes the page read the
        // configuration again.
        writeFile(path + "/config/development.yaml", test_support::insightsConfig(second.port()));
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(sessionsLoaded(page), 10000);
        QCOMPARE(page.table()->sessionModel()->rowCount(), 3);
        QVERIFY(state.projectConfigProvider.get() != firstConnection);
        QVERIFY(!second.requests().empty());
        QCOMPARE(state.projectListProvider.get().size(), 1u);

        // The health page's refresh picks up an edit the same way.
        HealthViewer health(state);
        health.show();
        QTRY_VERIFY_WITH_TIMEOUT(!health.health().healthDataProvider.get().isLoading(), 10000);
        writeFile(path + "/config/development.yaml", test_support::insightsConfig(1));
        // Read after the file was written but before the refresh, so the check below shows that it
        // is refresh that replaces the connection. That check does not wait: the new configuration
        // must be in place when refresh returns, and only the call itself finishes later.
        const auto secondConnection = state.projectConfigProvider.get();
        health.health().refresh();
        QVERIFY(state.projectConfigProvider.get() != secondConnection);
        QTRY_VERIFY_WITH_TIMEOUT(health.health().healthDataProvider.get().hasError(), 10000);
    }

    // 1,000 refreshes of the sessions page leave the resident set where it was.
    void refreshesDoNotGrowMemory() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("The address sanitizer holds freed memory in quarantine: resident size says nothing here");
#endif
        test_support::LoopbackServer server(
            test_support::LoopbackServer::Answer{200, sessionsJson(20), 0, 0});
        Fixture fixture;
        const QString path = writeProjectFor(fixture.dir.path(), server.port());
        AppState& state = fixture.start({path}, path);
        LogViewer page(state);
        page.resize(1000, 700);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(sessionsLoaded(page), 10000);
        // The waiting macros return from this lambda and not from the test when they fail, so the
        // loops below ask currentTestFailed after each round. Row 1 exists because the server
        // sends 20 sessions.
        const auto refreshOnce = [&page] {
            page.refresh();
            QTRY_VERIFY_WITH_TIMEOUT(sessionsLoaded(page), 10000);
            page.table()->selectRow(1); // the inspector is built as well
            QTRY_VERIFY(page.inspector()->session());
        };
        // Warm-up: caches, fonts and memory pools fill during the first rounds, and that growth
        // must not count. The first reading is taken after it.
        for (int i = 0; i < 100; ++i) {
            refreshOnce();
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        const qint64 before = residentBytes();
        for (int i = 0; i < 1000; ++i) {
            refreshOnce();
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        const qint64 grown = residentBytes() - before;
        qInfo() << "resident set grew by" << grown / 1024 << "KB over 1,000 refreshes";
        // 5 MB over 1,000 rounds is about 5 KB a round. One answer with 20 sessions of some 330
        // bytes is about 6.5 KB, so even keeping the plain text of each answer would go over the
        // bound.
        QVERIFY2(grown < 5 * 1024 * 1024, qPrintable(QString::number(grown) + " bytes"));
    }
};

// Provides main with the application object that widgets need. The moc file is included after it
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestHostileServers)
#include "tst_views_hostile_servers.moc"
