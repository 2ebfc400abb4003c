/*
 * Checks the state behind the session log page: how filter choices turn into fetches, how answers
 * become the shown list, and how paging back, refreshing and a fetch made ahead of the page work
 * with it. A loopback server replies with JSON built by the helpers here and records the request
 * bodies, so a case can check both what was asked and how often. The page state listens to the
 * filter held by the app fixture, so changing that filter is what starts a new fetch. Answers
 * arrive through the event loop, so cases wait for a state to settle before they compare.
 */
#include "insights_fixture.h"

#include "business/session_log_prefetch.h"
#include "business/session_log_state.h"
#include "client/call_test_support.h"
#include "state/async_value.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace test_support;

namespace {

// The quotes are part of the text, so it can be put into the JSON as a finished string value.
const char* const time = R"("2024-03-05T14:07:09.100Z")";

// Builds one session as JSON. Each of the three texts lists the order numbers of its entries,
// separated by spaces and in the order the server is to send them; an empty text gives an empty
// array.
std::string session(int id, const std::string& logOrders, const std::string& queryOrders,
                    const std::string& messageOrders) {
    // The prefix is an object left open after a comma, and each number closes one copy of it: "3
    // 1" becomes two objects, the first ending in "order":3} and the second in "order":1}.
    auto list = [](const std::string& orders, const std::string& prefix) {
        std::string out;
        std::istringstream in(orders);
        // Reading with >> skips the spaces and ends at once on an empty text, so no entry without
        // a number can arise.
        for (std::string order; in >> order;) {
            out += (out.empty() ? "" : ",") + prefix + R"("order":)" + order + "}";
        }
        return "[" + out + "]";
    };
    const std::string sid = std::to_string(id);
    return R"({"sessionLogEntry":{"id":)" + sid + R"(,"serverId":"default","time":)" + time +
           R"(,"touched":)" + time + R"(},"queries":)" +
           list(queryOrders, R"({"serverId":"default","sessionLogId":)" + sid +
                                 R"(,"query":"select 1","duration":0.1,"slow":false,)") +
           R"(,"logs":)" +
           list(logOrders, R"({"sessionLogId":)" + sid + R"(,"serverId":"default","time":)" + time +
                               R"(,"logLevel":1,"message":"m",)") +
           R"(,"messages":)" +
           list(messageOrders,
                R"({"sessionLogId":)" + sid +
                    R"(,"serverId":"default","messageId":1,"endpoint":"chat","messageName":"m",)"
                    R"("duration":0.1,"slow":false,)") +
           "}";
}

// Wraps finished sessions in the answer of getSessionLog, keeping their order; an empty vector
// gives an empty list, which is a valid answer.
std::string result(const std::vector<std::string>& sessions) {
    std::string out;
    for (const std::string& s : sessions) {
        out += (out.empty() ? "" : ",") + s;
    }
    return R"({"sessionLog":[)" + out + "]}";
}

// A session without an id shows up as -1, so it is seen in a comparison instead of being skipped.
QList<qint64> sessionIds(const SessionLogList& list) {
    QList<qint64> out;
    for (const auto& info : list) {
        out << info->sessionLogEntry->id.value_or(-1);
    }
    return out;
}

// One template serves logs, queries and messages, since it needs nothing but their order field.
template <class Entry> QList<qint64> orders(const std::vector<std::shared_ptr<Entry>>& entries) {
    QList<qint64> out;
    for (const auto& e : entries) {
        out << e->order;
    }
    return out;
}

// Puts a filter into one comparable text: endpoint, method, then a letter or a dash for slow,
// error and open. Endpoint "greeting" with nothing else gives "greeting|(any)|---", and "none" is
// a null filter, not one with empty fields.
QString describe(const std::shared_ptr<SessionLogFilter>& filter) {
    if (!filter) {
        return "none";
    }
    return QString::fromStdString(filter->endpoint.value_or("(any)") + '|' +
                                  filter->method.value_or("(any)") + '|') +
           (filter->slow ? 'S' : '-') + (filter->error ? 'E' : '-') + (filter->open ? 'O' : '-');
}

// Applies "endpoint=x", "method=x", "open=1", "slow=0", "error=1" to the filter state.
void apply(SessionLogFilterState& state, const QString& action) {
    // The name is what stands before the first '=', the value all that follows it. "endpoint="
    // therefore gives an empty value, which chooses any endpoint.
    const QString name = action.section('=', 0, 0);
    const QString value = action.section('=', 1);
    if (name == "endpoint") {
        state.chooseEndpoint(value.toStdString());
    } else if (name == "method") {
        state.chooseMethod(value.toStdString());
    } else if (name == "open") {
        state.setOpen(value == "1");
    } else if (name == "slow") {
        state.setSlow(value == "1");
    } else if (name == "error") {
        state.setError(value == "1");
    } else {
        // Returns from this helper only: the running case is marked as failed but goes on after
        // the call.
        QFAIL(qPrintable("unknown action " + action));
    }
}

// True for data and for an error alike, so callers check afterwards which of the two they got.
bool settled(const AsyncCell<SessionLogList>& cell) {
    return !cell.get().isLoading();
}

// An answer holding sessions of these ids, in this order.
LoopbackServer::Answer page(const QList<int>& ids) {
    std::vector<std::string> list;
    for (const int id : ids) {
        list.push_back(session(id, "", "", ""));
    }
    return {200, result(list), 0};
}

OlderSessions::Phase phaseOf(const SessionLogState& state) {
    return state.olderSessionsProvider.get().phase;
}

} // namespace

class TestBusinessSessionLogState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterFollowsTheChoices_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("newFilters"); // changes of sessionLogFilterProvider, each a fetch
        QTest::addColumn<bool>("slowAndErrorEnabled");
        QTest::newRow("nothing chosen") << QStringList{} << "none" << 0 << true;
        // Each action sets what is already in force, so no new filter may come out and nothing may
        // be fetched.
        QTest::newRow("current values change nothing")
            << QStringList{"slow=0", "endpoint=", "method=", "open=0"} << "none" << 0 << true;
        QTest::newRow("slow twice is one change")
            << QStringList{"slow=1", "slow=1"} << "(any)|(any)|S--" << 1 << true;
        // Each of the three actions changes the filter. The last one leaves slow and error out of
        // it, although both were ticked before.
        QTest::newRow("open cancels slow and error")
            << QStringList{"slow=1", "error=1", "open=1"} << "(any)|(any)|--O" << 3 << false;
        // Slow is left out while open is set, so the second filter has the same content as the
        // first. It still counts as a change, because it is a new object.
        QTest::newRow("a tick under open makes a new, equal filter")
            << QStringList{"open=1", "slow=1"} << "(any)|(any)|--O" << 2 << false;
        QTest::newRow("endpoint with any method")
            << QStringList{"endpoint=greeting"} << "greeting|(any)|---" << 1 << true;
        // Three actions, three changes: the last one switches the endpoint and clears the method
        // together. Two separate changes would make four, and a fetch for a filter nobody chose.
        QTest::newRow("another endpoint resets the method in one change")
            << QStringList{"endpoint=greeting", "method=hello", "endpoint=chat"} << "chat|(any)|---" << 3
            << true;
        // The method is cleared even though the endpoint stays the same, so this too is a change
        // and a fetch.
        QTest::newRow("the same endpoint again still resets the method")
            << QStringList{"endpoint=greeting", "method=hello", "endpoint=greeting"} << "greeting|(any)|---"
            << 3 << true;
        // With the last choice gone, the filter becomes null again instead of an object with
        // nothing set.
        QTest::newRow("back to nothing") << QStringList{"open=1", "open=0"} << "none" << 2 << true;
    }
    void filterFollowsTheChoices() {
        QFETCH(QStringList, actions);
        QFETCH(QString, filter);
        QFETCH(int, newFilters);
        QFETCH(bool, slowAndErrorEnabled);
        SessionLogFilterState state;
        QSignalSpy changes(&state.sessionLogFilterProvider, &CellBase::changed);
        // Holding the pointers keeps the earlier filters alive. Otherwise a freed address could be
        // used again, and two different filters would look like one object.
        std::vector<std::shared_ptr<SessionLogFilter>> seen;
        connect(&state.sessionLogFilterProvider, &CellBase::changed, this,
                [&] { seen.push_back(state.sessionLogFilterProvider.get()); });
        for (const QString& action : actions) {
            apply(state, action);
        }
        QCOMPARE(describe(state.sessionLogFilterProvider.get()), filter);
        QCOMPARE(changes.count(), newFilters);
        QCOMPARE(state.slowAndErrorEnabled(), slowAndErrorEnabled);
        for (std::size_t i = 1; i < seen.size(); ++i) {
            // Filters that follow each other must be different objects, even when their content is
            // equal; only null may follow null.
            QVERIFY(seen[i] != seen[i - 1] || !seen[i]);
        }
    }

    void loadsAndSortsEntries() {
        // The status given here is the reply to requests for which no answer has been set up, so
        // an unexpected call fails instead of hanging.
        LoopbackServer server({500, ""});
        server.answer("getSessionLog",
                      {200, result({session(5, "3 1 2", "2 1", "2 1"), session(3, "9 8", "", "")}), 0});
        InsightsAppFixture fixture(&server);
        SessionLogState state(*fixture.app);
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QVERIFY2(state.sessionLogProvider.get().hasData(),
                 errorText(state.sessionLogProvider.get().error()).c_str());
        const SessionLogList& list = state.sessionLogProvider.get().value();
        // The sessions stay in the order the server sent; only the entries inside each session are
        // sorted, by their order number.
        QCOMPARE(sessionIds(list), (QList<qint64>{5, 3}));
        QCOMPARE(orders(list[0]->logs), (QList<qint64>{1, 2, 3}));
        QCOMPARE(orders(list[0]->queries), (QList<qint64>{1, 2}));
        QCOMPARE(orders(list[0]->messages), (QList<qint64>{1, 2}));
        QCOMPARE(orders(list[1]->logs), (QList<qint64>{8, 9}));
        // Comparing the whole list of bodies also proves that there was a single request. With
        // nothing chosen, the filter is sent as null.
        QCOMPARE(server.bodies(),
                 std::vector<std::string>{R"({"numEntries":100,"filter":null,"method":"getSessionLog"})"});
    }

    void fetchesOnRealFilterChangesOnly() {
        LoopbackServer server({500, ""});
        server.answer("getSessionLog", {200, result({session(1, "", "", "")}), 0});
        InsightsAppFixture fixture(&server);
        SessionLogState state(*fixture.app);
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        SessionLogFilterState& filter = fixture.app->sessionLogFilter;

        filter.setSlow(false);
        filter.chooseMethod("");
        // A fetch puts the provider into loading within the call that changes the filter, so still
        // being settled here means that none began.
        QVERIFY(settled(state.sessionLogProvider)); // nothing started
        filter.setSlow(true);
        QVERIFY(state.sessionLogProvider.get().isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        filter.setSlow(true);
        // Leaves time for a wrongly started request to reach the server before the bodies are
        // counted.
        QTest::qWait(100);
        const std::vector<std::string> bodies = server.bodies();
        QCOMPARE(bodies.size(), std::size_t(2));
        // An endpoint and a method that were not chosen are left out of the filter, while the
        // three flags are always written.
        QCOMPARE(bodies[1],
                 std::string(R"({"numEntries":100,"filter":{"slow":true,"error":false,"open":false},)"
                             R"("method":"getSessionLog"})"));
    }

    // The first answer comes late; the filter changed meanwhile, so only the second one counts.
    void dropsASupersededFetch() {
        LoopbackServer server({500, ""});
        server.answerWhen("getSessionLog", R"("filter":null)", {200, result({session(1, "", "", "")}), 700});
        server.answerWhen("getSessionLog", R"("error":true)", {200, result({session(2, "", "", "")}), 0});
        InsightsAppFixture fixture(&server);
        SessionLogState state(*fixture.app);
        // Waits until the first request has reached the server, so that the filter change really
        // overtakes a fetch under way.
        QTRY_COMPARE_WITH_TIMEOUT(server.bodies().size(), std::size_t(1), 5000);
        fixture.app->sessionLogFilter.setError(true);
        // Attached after the filter change, so the switch to loading is not counted: the one
        // change expected below is the arrival of the second answer.
        QSignalSpy changes(&state.sessionLogProvider, &CellBase::changed);
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        // The first answer is held back for 700 ms. Ending the case earlier would pass even if
        // that answer overwrote the newer one.
        QTest::qWait(1200); // well past the late answer
        QVERIFY(state.sessionLogProvider.get().hasData());
        QCOMPARE(sessionIds(state.sessionLogProvider.get().value()), QList<qint64>{2});
        QCOMPARE(changes.count(), 1);
    }

    // A fetch asked for ahead of the page (at start) is taken over: one request in all, whether it
    // has answered already or is still under way. With the filter changed in between, or with no
    // prefetch (dropped unused), the page asks for itself.
    void prefetchIsTakenOver_data() {
        QTest::addColumn<bool>("answeredFirst");
        QTest::addColumn<QString>("inBetween");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<int>("requests");
        QTest::newRow("answered first") << true << "" << QList<qint64>{4} << 1;
        QTest::newRow("still running") << false << "" << QList<qint64>{4} << 1;
        // The prefetch asked without a filter, so its answer, session 4, does not fit the new
        // choice. The page asks again and gets session 5, which makes two requests.
        QTest::newRow("filter changed") << false << "slow=1" << QList<qint64>{5} << 2;
        QTest::newRow("dropped") << true << "drop" << QList<qint64>{5} << 2;
    }
    void prefetchIsTakenOver() {
        QFETCH(bool, answeredFirst);
        QFETCH(QString, inBetween);
        QFETCH(QList<qint64>, shown);
        QFETCH(int, requests);
        // The prefetch asks with no filter and the page, in "filter changed", with "slow": each gets
        // its own answer, whichever arrives first.
        const LoopbackServer::Answer five{200, result({session(5, "", "", "")}), 0};
        LoopbackServer server({500, ""});
        // The delay keeps the prefetch under way when the page comes to take it; without a delay
        // it can finish first.
        server.answerWhen("getSessionLog", R"("filter":null)",
                          {200, result({session(4, "", "", "")}), answeredFirst ? 0 : 300});
        server.answerWhen("getSessionLog", R"("slow":true)", five);
        InsightsAppFixture fixture(&server);
        std::shared_ptr<SessionLogPrefetch> prefetch = prefetchOpeningSessionLog(*fixture.app);
        QVERIFY(prefetch);
        if (answeredFirst) {
            QTRY_VERIFY_WITH_TIMEOUT(prefetch->isDone(), 10000);
        }
        if (inBetween == "drop") {
            // Gives up the only pointer held here, so the fetch below receives null and has to ask
            // for itself.
            prefetch.reset();
            // The prefetch has answered: the page's own request, asked the same, is the next one.
            server.answerWhen("getSessionLog", R"("filter":null)", five);
        } else if (!inBetween.isEmpty()) {
            apply(fixture.app->sessionLogFilter, inBetween);
        }
        // Called directly, without a page state, with the config and filter in force at this
        // moment; these decide whether the prefetch still fits.
        const SessionLogList sessions =
            resultOf(fetchSessionLogOrTake(prefetch, fixture.app->projectConfigProvider.get(),
                                           fixture.app->sessionLogFilter.sessionLogFilterProvider.get()));
        QCOMPARE(sessionIds(sessions), shown);
        // A prefetch still under way may reach the server after the page's own answer.
        QTRY_COMPARE_WITH_TIMEOUT(int(server.bodies().size()), requests, 5000);
    }

    // The page handed a prefetch takes it (one request), whether it has answered before the page
    // exists or answers later; its refresh asks anew. No prefetch is made for another opening page
    // or without a connection.
    void pageTakesThePrefetch_data() {
        QTest::addColumn<bool>("answeredFirst");
        QTest::newRow("answers later") << false;
        QTest::newRow("answered first") << true;
    }
    void pageTakesThePrefetch() {
        QFETCH(bool, answeredFirst);
        LoopbackServer server({500, ""});
        server.answer("getSessionLog", {200, result({session(4, "", "", "")}), answeredFirst ? 0 : 200});
        InsightsAppFixture fixture(&server);
        std::shared_ptr<SessionLogPrefetch> prefetch = prefetchOpeningSessionLog(*fixture.app);
        if (answeredFirst) {
            QTRY_VERIFY_WITH_TIMEOUT(prefetch->isDone(), 10000);
        }
        // The prefetch is moved into the page, which keeps no other use for it after the first
        // fetch: the refresh below sends a request of its own.
        SessionLogState state(*fixture.app, std::move(prefetch));
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QCOMPARE(sessionIds(state.sessionLogProvider.get().value()), QList<qint64>{4});
        QCOMPARE(sessionIds(state.loadedSessions()), QList<qint64>{4});
        QCOMPARE(server.bodies().size(), std::size_t(1));
        // The one request has answered: the refresh, asked the same, is the next one.
        server.answer("getSessionLog", {200, result({session(6, "", "", "")}), 0});
        state.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QCOMPARE(sessionIds(state.sessionLogProvider.get().value()), QList<qint64>{6});
        QCOMPARE(server.bodies().size(), std::size_t(2));

        // The prefetch is only worth making when the app opens on the page that shows sessions, so
        // another opening page gives null.
        fixture.app->mainNavigationProvider.set(MainNavigation::health);
        QVERIFY(!prefetchOpeningSessionLog(*fixture.app));
        // A fixture without a server leaves the app without a connection, and so there is nothing
        // to ask.
        InsightsAppFixture unconnected(nullptr);
        QVERIFY(!prefetchOpeningSessionLog(*unconnected.app));
    }

    // A prefetch that fails hands its failure over like a fetch of the page's own.
    void prefetchFailureIsTakenOver() {
        // No answer is set up for getSessionLog, so the prefetch gets the 500 that stands for all
        // other calls.
        LoopbackServer server({500, ""});
        InsightsAppFixture fixture(&server);
        SessionLogState state(*fixture.app, prefetchOpeningSessionLog(*fixture.app));
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QVERIFY(state.sessionLogProvider.get().hasError());
        // The page accepts the failure as its result and does not try again by itself.
        QCOMPARE(server.bodies().size(), std::size_t(1));
    }

    void failsWithoutAConnection() {
        InsightsAppFixture fixture(nullptr);
        SessionLogState state(*fixture.app);
        // No waiting is needed: without a connection the error is there as soon as the state is
        // built.
        QVERIFY(state.sessionLogProvider.get().hasError());
        QCOMPARE(errorText(state.sessionLogProvider.get().error()), std::string("Config is not set"));
        fixture.app->sessionLogFilter.setSlow(true); // computes again, fails again
        QCOMPARE(errorText(state.sessionLogProvider.get().error()), std::string("Config is not set"));
    }

    void reportsAFailedCall() {
        LoopbackServer server({500, ""});
        server.answer("getSessionLog", {500, "", 0});
        InsightsAppFixture fixture(&server);
        SessionLogState state(*fixture.app);
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QVERIFY(state.sessionLogProvider.get().hasError());
    }

    // Paging back asks for the sessions older than the oldest one loaded and puts them below,
    // whether the server's bound takes the asked-for id in or not; a page that brings nothing new
    // is the end. Following live keeps the older pages under the newcomers; a fresh fetch lets them go.
    void pagesBack_data() {
        QTest::addColumn<bool>("inclusive");
        QTest::newRow("bound left out") << false;
        QTest::newRow("bound included") << true;
    }
    void pagesBack() {
        QFETCH(bool, inclusive);
        LoopbackServer server({500, ""});
        server.answerWhen("getSessionLog", R"("filter":null)", page({9, 8, 7}));
        // The closing brace belongs to the match: it ties the answer to exactly 7, where
        // "lastSessionLogId":7 alone would also fit 70.
        server.answerWhen("getSessionLog", R"("lastSessionLogId":7})",
                          inclusive ? page({7, 6, 5}) : page({6, 5}));
        // Both variants mean that nothing older is left: the server sends either the known session
        // 5 again or an empty page.
        server.answerWhen("getSessionLog", R"("lastSessionLogId":5})", inclusive ? page({5}) : page({}));
        InsightsAppFixture fixture(&server);
        SessionLogState state(*fixture.app);
        QCOMPARE(phaseOf(state), OlderSessions::Phase::more);
        state.loadOlderSessions(); // nothing to page back from yet
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QCOMPARE(phaseOf(state), OlderSessions::Phase::more);
        QCOMPARE(sessionIds(state.loadedSessions()), (QList<qint64>{9, 8, 7}));
        // Index 2 is session 7, the oldest one loaded and therefore the one the next page may send
        // again.
        const std::shared_ptr<SessionLogInfo> chosen = state.loadedSessions()[2];
        state.selectedLogEntryProvider.set(chosen);

        state.loadOlderSessions();
        // The phase changes within the call, which is what lets a second call be ignored while the
        // first is under way.
        QCOMPARE(phaseOf(state), OlderSessions::Phase::loading);
        state.loadOlderSessions(); // one page at a time
        QTRY_VERIFY_WITH_TIMEOUT(phaseOf(state) != OlderSessions::Phase::loading, 10000);
        QCOMPARE(phaseOf(state), OlderSessions::Phase::more);
        // Both rows end in the same list: with the bound included, the page {7, 6, 5} adds only 6
        // and 5.
        QCOMPARE(sessionIds(state.loadedSessions()), (QList<qint64>{9, 8, 7, 6, 5}));
        QCOMPARE(state.loadedSessions()[2], chosen); // the loaded record of 7 stays
        QCOMPARE(state.selectedLogEntryProvider.get(), chosen);
        QCOMPARE(state.olderSessionsProvider.get().pages, std::size_t(1));
        // The first fetch and one older page. The call before loading had finished and the one
        // during loading sent nothing.
        QCOMPARE(server.bodies().size(), std::size_t(2));
        // With no filter chosen the first fetch sends null, but paging needs a filter object to
        // carry the id, so the three flags go along as false.
        QCOMPARE(server.bodies()[1],
                 std::string(R"({"numEntries":100,"filter":{"slow":false,"error":false,)"
                             R"("open":false,"lastSessionLogId":7},"method":"getSessionLog"})"));

        state.loadOlderSessions();
        QTRY_VERIFY_WITH_TIMEOUT(phaseOf(state) != OlderSessions::Phase::loading, 10000);
        // The page brought no new session, which is how the end is recognised; the list below must
        // be unchanged.
        QCOMPARE(phaseOf(state), OlderSessions::Phase::none);
        QCOMPARE(sessionIds(state.loadedSessions()), (QList<qint64>{9, 8, 7, 6, 5}));
        state.loadOlderSessions(); // the end: nothing is asked for
        QCOMPARE(server.bodies().size(), std::size_t(3));

        // The first answer is in: the follow-up, asked the same, gets the newer page.
        server.answerWhen("getSessionLog", R"("filter":null)", page({11, 10, 9}));
        state.refreshKeepingList();
        // The new page reaches down to 9, which was already loaded, so there is no gap: 11 and 10
        // go on top and 8 to 5 stay below.
        QTRY_COMPARE_WITH_TIMEOUT(sessionIds(state.loadedSessions()), (QList<qint64>{11, 10, 9, 8, 7, 6, 5}),
                                  10000);
        // Newcomers at the top say nothing about the lower end, so the end that was found stays
        // known and the selection stays too.
        QCOMPARE(phaseOf(state), OlderSessions::Phase::none);
        QCOMPARE(state.selectedLogEntryProvider.get(), chosen);

        state.refresh();
        // A plain refresh empties the list and resets the paging at once, before its answer
        // arrives. Only the latest page comes back afterwards.
        QVERIFY(state.loadedSessions().empty());
        QCOMPARE(state.olderSessionsProvider.get(), OlderSessions{});
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QCOMPARE(sessionIds(state.loadedSessions()), (QList<qint64>{11, 10, 9}));
    }

    // A page that fails leaves what was loaded and says why; asking again retries.
    void failedPageKeepsTheList() {
        LoopbackServer server({500, ""});
        server.answerWhen("getSessionLog", R"("filter":null)", page({9, 8, 7}));
        server.answerWhen("getSessionLog", R"("lastSessionLogId":7})", {500, "", 0});
        InsightsAppFixture fixture(&server);
        SessionLogState state(*fixture.app);
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        state.loadOlderSessions();
        QTRY_COMPARE_WITH_TIMEOUT(phaseOf(state), OlderSessions::Phase::failed, 10000);
        // The error is kept with the paging state, while the provider of the sessions still has
        // its data, so the list can go on being shown.
        QVERIFY(state.olderSessionsProvider.get().error);
        QCOMPARE(sessionIds(state.loadedSessions()), (QList<qint64>{9, 8, 7}));
        QVERIFY(state.sessionLogProvider.get().hasData());

        // Replaces the failing answer to the same request: the retry asks from 7 again, because
        // the failed page did not move the lower end.
        server.answerWhen("getSessionLog", R"("lastSessionLogId":7})", page({6}));
        state.loadOlderSessions();
        QTRY_COMPARE_WITH_TIMEOUT(phaseOf(state), OlderSessions::Phase::more, 10000);
        // A successful page clears the old error, so the message does not outlive the failure.
        QVERIFY(!state.olderSessionsProvider.get().error);
        QCOMPARE(sessionIds(state.loadedSessions()), (QList<qint64>{9, 8, 7, 6}));
    }

    void newFetchesClearTheSelection() {
        LoopbackServer server({500, ""});
        server.answer("getSessionLog", {200, result({session(1, "", "", ""), session(2, "", "", "")}), 0});
        InsightsAppFixture fixture(&server);
        SessionLogState state(*fixture.app);
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        // The selection is a record of the current list; a new fetch brings new records, so
        // keeping it would point to something no longer shown.
        state.selectedLogEntryProvider.set(state.sessionLogProvider.get().value()[1]);

        state.refresh();
        QVERIFY(state.sessionLogProvider.get().isLoading());
        // Cleared when the fetch starts, not when it answers, and checked again below because the
        // answer must not bring the selection back.
        QVERIFY(!state.selectedLogEntryProvider.get());
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QVERIFY(!state.selectedLogEntryProvider.get());
        QCOMPARE(server.bodies().size(), std::size_t(2));

        state.selectedLogEntryProvider.set(state.sessionLogProvider.get().value()[0]);
        fixture.app->sessionLogFilter.chooseEndpoint("greeting");
        // A changed filter starts a fetch as well, so it clears the selection in the same way as a
        // refresh.
        QVERIFY(!state.selectedLogEntryProvider.get());
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.sessionLogProvider), 10000);
        QVERIFY(!state.selectedLogEntryProvider.get());
    }
};

// Runs with a core application only, which supplies the event loop the waiting needs and works
// without a display.
QTEST_GUILESS_MAIN(TestBusinessSessionLogState)
#include "tst_business_session_log_state.moc"
