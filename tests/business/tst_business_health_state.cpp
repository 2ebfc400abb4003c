/*
 * Runs HealthState against a loopback server with a canned answer and checks both the data it
 * publishes and the request bodies it sends. Constructing the state starts the first fetch, and a
 * change of the app's date range or a call to refresh() starts another; each result arrives in
 * healthDataProvider, which the tests poll until it stops loading. Fetches that cannot be made
 * must end in an error without any request.
 */
#include "insights_fixture.h"

#include "business/health_state.h"
#include "state/async_value.h"

#include <QTest>

#include <algorithm>

using namespace corvane;
using namespace test_support;

namespace {

std::string connection(const std::string& server, const std::string& time) {
    return R"({"serverId":")" + server + R"(","timestamp":")" + time +
           R"(","active":2,"closing":0,"idle":1,"granularity":1})";
}

std::string metric(const std::string& server, const std::string& name, const std::string& time,
                   double value) {
    return R"({"name":")" + name + R"(","serverId":")" + server + R"(","timestamp":")" + time +
           R"(","isHealthy":true,"value":)" + std::to_string(value) + R"(,"granularity":1})";
}

// Server b has only metrics, while a and c have only connection records. Both metrics fall in the
// hour from 10:00, so they share one record once reshaped into hours.
const std::string answer = R"({"metrics":[)" + metric("b", "corvane_cpu", "2024-03-05T10:36:00.000Z", 0.25) +
                           "," + metric("b", "corvane_cpu", "2024-03-05T10:20:00.000Z", 0.75) +
                           R"(],"connectionInfos":[)" + connection("a", "2024-03-05T10:36:00.000Z") + "," +
                           connection("c", "2024-03-05T10:30:00.000Z") + "]}";

// True for an error as well as for data, so a caller still has to check which of the two it got.
bool settled(const AsyncCell<std::shared_ptr<const HealthData>>& cell) {
    return !cell.get().isLoading();
}

// Bodies are compared as text, so the order of the keys matters here.
std::string request(const std::string& start, const std::string& end) {
    return R"({"start":")" + start + R"(","end":")" + end + R"(","method":"getHealthData"})";
}

} // namespace

class TestBusinessHealthState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fetchesTheChosenSpan() {
        LoopbackServer server({500, ""});
        server.answer("getHealthData", {200, answer, 0});
        InsightsAppFixture fixture(&server);
        DateTime now = DateTime::utc(2024, 3, 5, 10, 37, 25);
        // The clock captures now by reference, so assigning to now later moves the time the state
        // sees.
        HealthState state(*fixture.app, nullptr, [&now] { return now; });
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.healthDataProvider), 10000);
        QVERIFY2(state.healthDataProvider.get().hasData(),
                 errorText(state.healthDataProvider.get().error()).c_str());
        // A plain reference does not keep the data alive, so it is read only before the next fetch
        // replaces the value.
        const HealthData& minutes = *state.healthDataProvider.get().value();
        QCOMPARE(minutes.serverIds(), (std::vector<std::string>{"a", "c", "b"}));
        // The metric of b is as recent as the connection record of a, yet b is not active: metrics
        // alone do not count. The record of c, seven minutes old, is too old.
        QCOMPARE(minutes.activeServerIds(), std::set<std::string>{"a"});
        QCOMPARE(minutes.granularity(), 1);
        QCOMPARE(minutes.metrics().find("b")->find("corvane_cpu")->size(), std::size_t(2));
        QCOMPARE(&minutes.verdictSource(), &minutes);

        // Another span fetches again and reshapes the minute records into hours.
        fixture.app->healthDateRangeProvider.set(HealthDateRange::lastFiveDays());
        // Loading must begin within set(), or the wait below would accept the old minute data at
        // once.
        QVERIFY(state.healthDataProvider.get().isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.healthDataProvider), 10000);
        const HealthData& hours = *state.healthDataProvider.get().value();
        QCOMPARE(hours.granularity(), 60);
        const auto& cpu = *hours.metrics().find("b")->find("corvane_cpu");
        QCOMPARE(cpu.size(), std::size_t(1));
        // The mean of 0.25 and 0.75.
        QCOMPARE(cpu[0]->value, 0.5);

        // Refreshing takes a fresh now.
        now = DateTime::utc(2024, 3, 5, 11, 0, 0);
        state.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.healthDataProvider), 10000);
        // The hour span is one request; a longer one asks for the last hour too, for the verdict, at
        // the same time (so the two of one fetch may arrive in either order).
        std::vector<std::string> bodies = server.bodies();
        // One for the hour, then two each for the five days and the refresh.
        QCOMPARE(bodies.size(), std::size_t(5));
        std::sort(bodies.begin() + 1, bodies.begin() + 3);
        std::sort(bodies.begin() + 3, bodies.end());
        // Minute spans end at the current minute, 10:37:25 giving 10:37. Hour spans end at the
        // next full hour, 11:00, and a now of exactly 11:00 stays there, so both long requests are
        // equal. Five days before 5 March is 29 February, as 2024 is a leap year.
        QCOMPARE(bodies,
                 (std::vector<std::string>{request("2024-03-05T09:37:00.000Z", "2024-03-05T10:37:00.000Z"),
                                           request("2024-02-29T11:00:00.000Z", "2024-03-05T11:00:00.000Z"),
                                           request("2024-03-05T09:37:00.000Z", "2024-03-05T10:37:00.000Z"),
                                           request("2024-02-29T11:00:00.000Z", "2024-03-05T11:00:00.000Z"),
                                           request("2024-03-05T10:00:00.000Z", "2024-03-05T11:00:00.000Z")}));
        const HealthData& refreshed = *state.healthDataProvider.get().value();
        QCOMPARE(refreshed.now(), now);
        QCOMPARE(refreshed.granularity(), 60);
        QCOMPARE(refreshed.verdictSource().granularity(), 1);
        QCOMPARE(refreshed.verdictSource().end(), now);
    }

    void failsBeforeCallingTheServer_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("granularity");
        QTest::addColumn<QString>("message");
        // Each row has one fault only: here the granularity is valid, and in the next row the
        // connection is.
        QTest::newRow("no connection") << false << 1 << "Config is not set";
        QTest::newRow("unknown granularity") << true << 5 << "Unknown granularity: 5";
    }
    void failsBeforeCallingTheServer() {
        QFETCH(bool, connected);
        QFETCH(int, granularity);
        QFETCH(QString, message);
        LoopbackServer server({500, ""});
        InsightsAppFixture fixture(connected ? &server : nullptr);
        // Set before the state exists, so that its very first fetch meets this range.
        fixture.app->healthDateRangeProvider.set(HealthDateRange{"Odd", 1, granularity, {}, {}});
        HealthState state(*fixture.app);
        // Checked without waiting, as the error has to be there once the constructor returns.
        QVERIFY(state.healthDataProvider.get().hasError());
        QCOMPARE(QString::fromStdString(errorText(state.healthDataProvider.get().error())), message);
        // Gives a request sent by mistake time to reach the server before the check that none did.
        QTest::qWait(50);
        QVERIFY(server.bodies().empty());
    }
};

QTEST_GUILESS_MAIN(TestBusinessHealthState)
#include "tst_business_health_state.moc"
