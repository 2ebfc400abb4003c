/*
 * Checks how RuntimeSettingsState and the app's protocolInfoProvider load their data, with a
 * LoopbackServer standing in for the insights server. A test queues an answer by method name
 * before it builds the fixture, because a fetch may start as soon as the state or cell exists,
 * then waits for the cell to leave its loading state. Without a server the cells must settle at
 * once, with no turn of the event loop. The recorded request bodies show both what was sent and
 * how often.
 */
#include "insights_fixture.h"

#include "business/runtime_settings_state.h"
#include "state/async_value.h"

#include <QTest>

using namespace corvane;
using namespace test_support;

namespace {

const std::string logSettings =
    R"({"logLevel":1,"logAllSessions":false,"logAllQueries":false,"logSlowSessions":true,)"
    R"("logStreamingSessionsContinuously":false,"logSlowQueries":true,"logFailedSessions":true,)"
    R"("logFailedQueries":true,"slowSessionDuration":1,"slowQueryDuration":1})";

const std::string runtimeSettings = R"({"id":1,"logSettings":)" + logSettings +
                                    R"(,"logSettingsOverrides":[{"endpoint":"greeting","logSettings":)" +
                                    logSettings + R"(}],"logServiceCalls":false,"logMalformedCalls":true})";

// The answer of fetchFile: the file's text as a JSON string.
std::string fileAnswer(const std::string& jsonEscapedText) {
    // The text must be escaped for JSON already. In a raw string such as R"(greeting:\n)" the \n
    // is two characters, which the JSON decoder turns into one line break; a real line break here
    // would make the answer invalid JSON.
    return '"' + jsonEscapedText + '"';
}

// True after a failure as well as after success, so a test still has to check hasData or hasError
// before it reads the value.
template <class T> bool settled(const AsyncCell<T>& cell) {
    return !cell.get().isLoading();
}

} // namespace

class TestBusinessRuntimeSettingsState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fetchesRuntimeSettings() {
        LoopbackServer server({500, ""});
        server.answer("getRuntimeSettings", {200, runtimeSettings, 0});
        InsightsAppFixture fixture(&server);
        RuntimeSettingsState state(*fixture.app);
        QTRY_VERIFY_WITH_TIMEOUT(settled(state.runtimeSettingsProvider), 10000);
        QVERIFY2(state.runtimeSettingsProvider.get().hasData(),
                 errorText(state.runtimeSettingsProvider.get().error()).c_str());
        const auto& settings = state.runtimeSettingsProvider.get().value();
        QCOMPARE(settings->logSettingsOverrides.size(), std::size_t(1));
        QVERIFY(settings->logMalformedCalls);
        // Comparing the whole list also proves that the state sent a single request.
        QCOMPARE(server.bodies(), std::vector<std::string>{R"({"method":"getRuntimeSettings"})"});
    }

    void runtimeSettingsNeedAConnection() {
        InsightsAppFixture fixture(nullptr);
        RuntimeSettingsState state(*fixture.app);
        // Checked without waiting: the missing connection is reported while the state is being
        // built.
        QVERIFY(state.runtimeSettingsProvider.get().hasError());
        QCOMPARE(errorText(state.runtimeSettingsProvider.get().error()), std::string("Config is not set"));
    }

    void catalogueIsEmptyAtOnceWithoutAConnection() {
        InsightsAppFixture fixture(nullptr);
        auto& cell = fixture.app->protocolInfoProvider();
        QVERIFY(cell.get().hasData());
        QCOMPARE(cell.get().value(), ProtocolInfo::empty());
    }

    void loadsTheCatalogue_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("endpoints"); // empty: the load fails
        QTest::newRow("two endpoints")
            << QByteArray::fromStdString(fileAnswer(R"(greeting:\n  - hello:\n      name: String\nadmin:\n)"))
            << QStringList{"greeting", "admin"};
        // The file's text is the empty JSON string. That counts as a failed load, unlike the
        // missing connection, which gives an empty catalogue.
        QTest::newRow("empty file") << QByteArray::fromStdString(fileAnswer("")) << QStringList{};
        QTest::newRow("not a mapping")
            << QByteArray::fromStdString(fileAnswer(R"(- greeting\n)")) << QStringList{};
    }
    void loadsTheCatalogue() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, endpoints);
        LoopbackServer server({500, ""});
        server.answer("fetchFile", {200, answer.toStdString(), 0});
        InsightsAppFixture fixture(&server);
        auto& cell = fixture.app->protocolInfoProvider();
        QVERIFY(cell.get().isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(settled(cell), 10000);
        QCOMPARE(server.bodies(), std::vector<std::string>{
                                      R"({"path":"lib/src/generated/protocol.yaml","method":"fetchFile"})"});
        if (endpoints.isEmpty()) {
            QVERIFY(cell.get().hasError());
            return;
        }
        QVERIFY2(cell.get().hasData(), errorText(cell.get().error()).c_str());
        QStringList got;
        for (const std::string& endpoint : cell.get().value().endpoints) {
            got << QString::fromStdString(endpoint);
        }
        // Endpoints keep the order of the file: greeting stays before admin, which sorting would
        // swap.
        QCOMPARE(got, endpoints);
        QCOMPARE(cell.get().value().methodsOf("greeting"), std::vector<std::string>{"hello"});
    }

    // A new connection replaces the catalogue: here the project is dropped, so it is empty at once.
    void followsTheConnection() {
        LoopbackServer server({500, ""});
        server.answer("fetchFile", {200, fileAnswer(R"(greeting:\n)"), 0});
        InsightsAppFixture fixture(&server);
        auto& cell = fixture.app->protocolInfoProvider();
        QTRY_VERIFY_WITH_TIMEOUT(settled(cell), 10000);
        QCOMPARE(cell.get().value().endpoints, std::vector<std::string>{"greeting"});
        // The wait above made sure that the catalogue held greeting, so the emptiness below comes
        // from this call. It is checked directly because the cell must change before set returns.
        fixture.app->projectProvider.set(nullptr);
        QVERIFY(cell.get().hasData());
        QVERIFY(cell.get().value().endpoints.empty());
    }
};

QTEST_GUILESS_MAIN(TestBusinessRuntimeSettingsState)
#include "tst_business_runtime_settings_state.moc"
