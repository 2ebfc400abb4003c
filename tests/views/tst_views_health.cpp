#include "business/health_auto_refresh.h"
#include "extensions/formatters.h"
#include "theme/desktop_colors.h"
#include "views/charts/chart_cursor.h"
#include "views/charts/time_chart.h"
#include "views/common/activity_indicator.h"
#include "views/common/pane_cycle.h"
#include "views/health/connection_info_chart.h"
#include "views/health/health_chart_content.h"
#include "views/health/health_check_row.h"
#include "views/health/health_metric_chart.h"
#include "views/health/health_metric_summary.h"
#include "views/health/health_range_dialog.h"
#include "views/health/health_tile.h"
#include "views/health/health_toolbar.h"
#include "views/health/health_viewer.h"
#include "views/pages/error_page.h"

#include "chart_test_support.h"
#include "health_test_support.h"
#include "keyboard_test_support.h"
#include "sample_server_process.h"
#include "view_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <cmath>
#include <limits>

using namespace corvane;
using namespace views_test;
using namespace health_test;

// Lets a list of doubles be a column of test data, fetched by type in databaseScale.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// The 25 seconds are there on purpose to be cut: the last hour must come out as 09:37:00 to
// 10:37:00, on whole minutes.
const DateTime kNow = DateTime::utc(2024, 3, 5, 10, 37, 25);

// Builds one check result. Values are fractions or seconds as a server sends them, so 0.328 is
// 32.8 % for CPU and 0.012 is 12 ms for the database; the widgets do the conversion.
std::shared_ptr<ServerHealthMetric> reading(const std::string& server, const std::string& name, DateTime t,
                                            double value, bool healthy = true, int granularity = 1) {
    auto m = std::make_shared<ServerHealthMetric>();
    m->name = name;
    m->serverId = server;
    m->timestamp = t;
    m->isHealthy = healthy;
    m->value = value;
    m->granularity = granularity;
    return m;
}

// Builds one connection record for a one-minute step. The chart stacks the three counts, so the
// step's height is their sum.
std::shared_ptr<ServerHealthConnectionInfo> connections(const std::string& server, DateTime t, int active,
                                                        int idle = 0, int closing = 0) {
    auto c = std::make_shared<ServerHealthConnectionInfo>();
    c->serverId = server;
    c->timestamp = t;
    c->active = active;
    c->idle = idle;
    c->closing = closing;
    c->granularity = 1;
    return c;
}

// The last hour before kNow: 09:37 to 10:37.
HealthData lastHour(const ServerHealthResult& result) {
    const HealthSpan span = HealthDateRange::lastHour().spanAt(kNow);
    return HealthData(result, span.start, span.end, span.now, 1);
}

// Step m of the hour above: minute(0) is 09:37 and minute(59) is 10:36, the last step. minute(60)
// is the end of the span and no longer belongs to it.
DateTime minute(int m) {
    return addMinutes(DateTime::utc(2024, 3, 5, 9, 37), m);
}

// An error counts as settled too, so a test that needs tiles has to check hasData() as well. A
// background refresh keeps the old data in place; to wait for that one, ask the cell whether it is
// busy.
bool settled(HealthViewer& page) {
    return !page.health().healthDataProvider.get().isLoading();
}

// Tells the two kinds of error page apart by their visible title. An empty result means that
// neither is showing, which the recovery test relies on.
QString errorTitle(const QWidget* root) {
    for (const char* title : {"Failed to connect", "Some exception happened"}) {
        if (visibleLabel(root, title)) {
            return title;
        }
    }
    return {};
}

QStringList tileIds(const HealthViewer& page) {
    QStringList ids;
    for (HealthTile* tile : page.tiles()) {
        ids << tile->serverId();
    }
    return ids;
}

// The text must match exactly, including the ellipsis character of "Custom range…". Null when
// there is no such entry.
QAction* menuItem(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Chooses a span through the toolbar's menu, as a person does.
void chooseSpan(HealthViewer& page, const QString& name) {
    page.toolbar()->spanButton()->click();
    QMenu* menu = page.toolbar()->spanMenu();
    QVERIFY(menu && menu->isVisible());
    QAction* item = menuItem(menu, name);
    QVERIFY(item);
    // Triggering an action from code does not close the popup as a real click would, so the menu
    // is hidden by hand afterwards. A failed QVERIFY above leaves only this helper, not the
    // calling test.
    item->trigger();
    menu->hide();
}

// One connection record and three checks at the latest minute for each of count servers.
QByteArray manyServers(int count) {
    auto result = std::make_shared<ServerHealthResult>();
    const DateTime t = DateTime::utc(2024, 3, 5, 10, 36);
    for (int i = 0; i < count; ++i) {
        // Starting at 100000 keeps every id six digits long, so sorting them as text gives the
        // same order as by number: tile 50 must be server-100050.
        const std::string id = "server-" + std::to_string(100000 + i);
        result->connectionInfos.push_back(
            std::const_pointer_cast<ServerHealthConnectionInfo>(connections(id, t, 3, 1)));
        for (const char* name : {"corvane_cpu", "corvane_memory", "corvane_database"}) {
            result->metrics.push_back(
                std::const_pointer_cast<ServerHealthMetric>(reading(id, name, t, 0.25)));
        }
    }
    return QByteArray::fromStdString(SerializationManager::encode(result));
}

// The page over the cluster of the pictures at the last hour, shown, active and loaded.
struct ClusterPage {
    ClusterPage()
        : cluster(kNow)
        , server([this](const QByteArray& body) { return cluster.answer(body); }) {
        const QString path = writeProjectFor(dir.path(), server.port(), "test-secret");
        AppState& state = fixture.start({path}, path);
        // With a constant clock each fetch of a preset asks for the same window, so read-outs can
        // be compared before and after a refresh.
        page = std::make_unique<HealthViewer>(state, nullptr, [] { return kNow; });
        page->resize(1100, 800);
        page->show();
        page->activateWindow();
    }
    // Key presses and focus need an active window, so that is waited for first. The conditions
    // short-circuit: tiles are only counted once data has arrived, and the cluster has three
    // servers.
    bool ready() {
        return QTest::qWaitForWindowActive(page.get()) &&
               QTest::qWaitFor([this] { return settled(*page); }, 10000) &&
               page->health().healthDataProvider.get().hasData() && page->tiles().size() == 3;
    }
    AppState& state() { return *fixture.state; }

    // The member order matters. The server's answer function reads the cluster, so the cluster is
    // built first; the page uses the state inside the fixture, so it comes last and is destroyed
    // first.
    Cluster cluster;
    StandInServer server;
    QTemporaryDir dir;
    Fixture fixture;
    std::unique_ptr<HealthViewer> page;
};

// The read-outs of the charts of a tile, in reading order (empty where none shows).
QStringList readOuts(const HealthTile* tile) {
    QStringList texts;
    for (TimeChart* chart : tile->charts()) {
        texts << chart->valuePopupText();
    }
    return texts;
}

// Charts announce the read-out under their cursor as the description, while the accessible name
// stays the chart's title.
QString spokenDescription(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
}

// Counts what is drawn, not the records: a value that draws nothing, such as NaN, adds no bar.
int visibleBars(const TimeChart* chart) {
    return static_cast<int>(chart->chartGeometry().bars.size());
}

} // namespace

// The class holds no data. The slots build their own records, servers and pages; what would leak
// from one to the next is the theme, so a slot that changes it has to put light back.
class TestHealth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The red that marks failures is compared with the light palette below, so light must be in
    // force before the first widget is built.
    void initTestCase() { Theme::apply(Appearance::light); }

    void connectionScale_data() {
        QTest::addColumn<QList<int>>("totals"); // one record per minute: active, idle and closing
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("suffix");
        // The scale does not go below 1, so a server without records and one with nothing but
        // zeros both get a usable axis, with the singular suffix.
        QTest::newRow("no records") << QList<int>{} << 1.0 << " connection";
        QTest::newRow("only zeros") << QList<int>{0, 0, 0, 0, 0, 0} << 1.0 << " connection";
        QTest::newRow("one connection at most") << QList<int>{1, 0, 0, 0, 0, 0} << 1.0 << " connection";
        // 2 + 3 + 1 = 6 for the first record against 1 for the second. The scale follows the
        // largest sum of a single record, neither the largest single count (3) nor the sum over
        // all records (7).
        QTest::newRow("sums the three") << QList<int>{2, 3, 1, 1, 0, 0} << 6.0 << " connections";
    }

    void connectionScale() {
        QFETCH(QList<int>, totals);
        QFETCH(double, maxValue);
        QFETCH(QString, suffix);
        ServerHealthResult result;
        // Takes the totals in threes, and an empty list yields no record. The index doubles as the
        // minute, so the second record is at minute 3, 09:40.
        for (qsizetype i = 0; i + 2 < totals.size(); i += 3) {
            result.connectionInfos.push_back(std::const_pointer_cast<ServerHealthConnectionInfo>(
                connections("a", minute(int(i)), totals[i], totals[i + 1], totals[i + 2])));
        }
        const HealthData data = lastHour(result);
        const ConnectionChartValues values = connectionChartValues(data, "a");
        QCOMPARE(values.maxValue, maxValue);
        QCOMPARE(QString::fromStdString(values.valueSuffix), suffix);
        ConnectionInfoChart chart(data, "a");
        // The chart has to label its top with the same number and suffix, for example "6
        // connections".
        QCOMPARE(chart.chart()->formatValue(values.maxValue), QString::number(maxValue) + suffix);
        // Without records there is no entry for the first minute, and at() would throw.
        if (!totals.isEmpty()) {
            // Stacked bottom to top as active, idle, closing.
            QCOMPARE(values.data.at(minute(0)),
                     (std::vector<double>{double(totals[0]), double(totals[1]), double(totals[2])}));
        }
    }

    void databaseScale_data() {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<QString>("scaleLabel");
        // Values are in seconds, labels in milliseconds. The scale goes up to the next of its
        // fixed tops: 200 ms lands on 500, while 100 ms meets a top exactly and stays there.
        QTest::newRow("largest 0.2 s") << std::vector<double>{0.01, 0.2} << "500 ms";
        QTest::newRow("largest 0.1 s") << std::vector<double>{0.1, 0.05} << "100 ms";
        QTest::newRow("largest 7 s") << std::vector<double>{7} << "10000 ms";
        // With nothing above zero the lowest top, 20 ms, is used, so the axis never has zero
        // height; a negative value does the same.
        QTest::newRow("all zero") << std::vector<double>{0, 0} << "20 ms";
        QTest::newRow("negative only") << std::vector<double>{-3} << "20 ms";
        // Comparisons with NaN are false, so it must not be able to win or block the search for
        // the largest value. Here 0.04 s decides and gives 50 ms.
        QTest::newRow("not a number does not decide")
            << std::vector<double>{std::numeric_limits<double>::quiet_NaN(), 0.04} << "50 ms";
        // Infinity ends on the same 10000 ms as the 7 s row, which keeps the axis finite.
        QTest::newRow("infinity") << std::vector<double>{std::numeric_limits<double>::infinity()}
                                  << "10000 ms";
    }

    void databaseScale() {
        QFETCH(std::vector<double>, values);
        QFETCH(QString, scaleLabel);
        ServerHealthResult result;
        for (std::size_t i = 0; i < values.size(); ++i) {
            result.metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
                reading("a", "corvane_database", minute(int(i)), values[i])));
        }
        const HealthData data = lastHour(result);
        HealthMetricChart chart(data, "a", HealthMetricChart::database(Qt::blue));
        // The inner chart is null when the server has no reading of this metric, so it is checked
        // before it is used.
        QVERIFY(chart.chart());
        QCOMPARE(chart.chart()->formatValue(chart.chart()->content().maxValue), scaleLabel);
        // Showing the widget takes the odd values through layout and the window system too, not
        // just through the scale.
        chart.resize(400, 150);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
    }

    void noDataText() {
        ServerHealthResult result;
        result.metrics.push_back(
            std::const_pointer_cast<ServerHealthMetric>(reading("a", "corvane_cpu", minute(1), 0.5)));
        result.connectionInfos.push_back(
            std::const_pointer_cast<ServerHealthConnectionInfo>(connections("b", minute(1), 1)));
        const HealthData data = lastHour(result);
        // Two ways to have no database readings: a has metrics but none of this name, b has a
        // connection record and no metrics at all.
        for (const std::string server : {"a", "b"}) {
            HealthMetricChart chart(data, server, HealthMetricChart::database(Qt::blue));
            chart.resize(400, 150);
            chart.show();
            // The widget exists but holds no chart, only the text. Code that reaches for chart()
            // has to allow for null.
            QVERIFY(!chart.chart());
            QVERIFY(visibleLabel(&chart, "No data for Database response time available"));
        }
        // An empty series is a series: a chart, not the text.
        HealthMetricChart cpu(data, "a", HealthMetricChart::cpu(Qt::blue));
        QVERIFY(cpu.chart());
        // The one reading is 0.5, yet the top is 100%: unlike the database chart, this scale is
        // not taken from the readings.
        QCOMPARE(cpu.chart()->formatValue(cpu.chart()->content().maxValue), QStringLiteral("100%"));
    }

    void summary_data() {
        QTest::addColumn<QList<bool>>("healthy");
        QTest::addColumn<QString>("text");
        // A single failure switches the text from counting passes to counting failures, so one of
        // three reads "Failed 1 / 3" and not "Passed 2 / 3".
        QTest::newRow("one failed") << QList<bool>{true, false, true} << "Failed 1 / 3 health checks";
        // No checks at all count as passed, with 0 / 0 and without red.
        QTest::newRow("none") << QList<bool>{} << "Passed 0 / 0 health checks";
        QTest::newRow("all passed") << QList<bool>{true, true} << "Passed 2 / 2 health checks";
    }

    void summary() {
        QFETCH(QList<bool>, healthy);
        QFETCH(QString, text);
        MetricSeries metrics;
        // The names are picked by position, so a data row may list three results at most.
        const char* names[] = {"corvane_cpu", "corvane_database", "shop_payment_gateway"};
        for (qsizetype i = 0; i < healthy.size(); ++i) {
            metrics.push_back(reading("a", names[i], minute(1), 0.0123 * double(i + 1), healthy[i]));
        }
        HealthMetricSummary summary(metrics);
        summary.show();
        QCOMPARE(summary.text(), text);
        QCOMPARE(summary.allPassed(), !healthy.contains(false));
        const QLabel* label = visibleLabel(&summary, text);
        QVERIFY(label);
        const QColor red = DesktopColors::of(Appearance::light).red.text;
        // Both sides are truth values: the label must be red exactly when some check failed, and
        // not red otherwise.
        QCOMPARE(label->palette().color(QPalette::WindowText) == red, healthy.contains(false));
        QCOMPARE(QAccessible::queryAccessibleInterface(&summary)->text(QAccessible::Name), text);
        // One row per reading in the given order, then the time line.
        QWidget* panel = summary.tooltipPanel();
        const QList<HealthCheckRow*> rows = panel->findChildren<HealthCheckRow*>();
        QCOMPARE(rows.size(), healthy.size());
        if (!rows.isEmpty()) {
            // The panel shows a readable label for the built-in check name, not the name itself.
            QCOMPARE(rows[0]->labelText(), QStringLiteral("CPU usage"));
        }
        QCOMPARE(panel->width(), 300);
    }

    void checkRow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("healthy");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // 0.0123 s is 12.3 ms and is shown as whole milliseconds. Below 10 ms one decimal is kept,
        // so the next row's 0.0042 s reads 4.2 ms.
        QTest::newRow("milliseconds") << "corvane_database" << 0.0123 << true << "Database response time"
                                      << "12 ms";
        QTest::newRow("tenths below 10 ms")
            << "corvane_database" << 0.0042 << false << "Database response time"
            << "4.2 ms";
        QTest::newRow("percent") << "corvane_cpu" << 0.328 << false << "CPU usage"
                                 << "32.8 %";
        // Percentages keep one decimal even when it is zero, so figures in the tooltip line up in
        // the same form.
        QTest::newRow("padded percent") << "corvane_memory" << 0.45 << true << "Memory usage"
                                        << "45.0 %";
        // For a check the page does not know, its raw name is the label and the value gets three
        // decimals and no unit, as nothing says what it measures.
        QTest::newRow("own check, no unit")
            << "shop_payment_gateway" << 2.0 << false << "shop_payment_gateway"
            << "2.000";
        // A value that is no number still gets its unit and must not break the row.
        QTest::newRow("not a number")
            << "corvane_cpu" << std::numeric_limits<double>::quiet_NaN() << false << "CPU usage"
            << "NaN %";
    }

    void checkRow() {
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(bool, healthy);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        HealthCheckRow row(*reading("a", name.toStdString(), minute(0), value, healthy));
        QCOMPARE(row.labelText(), label);
        QCOMPARE(row.valueText(), shown);
        // The verdict is spoken in words, since colour alone does not reach a screen reader:
        // "Failed, CPU usage, 32.8 %".
        const QString state = healthy ? QStringLiteral("Passed, ") : QStringLiteral("Failed, ");
        QCOMPARE(row.accessibleName(), state + label + QStringLiteral(", ") + shown);
        // A failed check's value is red; a passed one keeps the text colour.
        const QColor red = DesktopColors::of(Appearance::light).red.text;
        QCOMPARE(row.valueColor() == red, !healthy);
        row.resize(300, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QImage image = row.grab().toImage();
        bool redSeen = false;
        // Looks for one pixel of the exact red in the right 64 columns, leaving out the bottom
        // line. The edges of letters are blended with the background, so one pure pixel has to do.
        // The image is in device pixels, hence the factor on both coordinates.
        for (int x = row.width() - 64; x < row.width() && !redSeen; ++x) {
            for (int y = 0; y < row.height() - 1 && !redSeen; ++y) {
                redSeen =
                    QColor(image.pixel(x * image.devicePixelRatio(), y * image.devicePixelRatio())) == red;
            }
        }
        QCOMPARE(redSeen, !healthy);
    }

    // The verdict over the latest checks is the same in every span: a failure at 10:05 is in the
    // 10:00 hour and in the day, but the newest minute (10:36) passed. Other spans than the hour ask
    // for the last hour once more, and only they do.
    void sameVerdictInEverySpan() {
        // Answers as a real server would, limited to the window the request names. It picks start
        // and end out of the request text, so the test also depends on how the request writes its
        // times.
        const auto answer = [](const QByteArray& body) {
            static const QRegularExpression field(QStringLiteral("\"(start|end)\":\"([^\"]+)\""));
            DateTime start;
            DateTime end;
            auto it = field.globalMatch(QString::fromUtf8(body));
            while (it.hasNext()) {
                const auto m = it.next();
                (m.captured(1) == QLatin1String("start") ? start : end) =
                    DateTime::parse(m.captured(2).toStdString());
            }
            auto result = std::make_shared<ServerHealthResult>();
            for (DateTime t = DateTime::utc(2024, 3, 5, 9, 0); t < DateTime::utc(2024, 3, 5, 10, 37);
                 t = addMinutes(t, 1)) {
                // The window includes its start and excludes its end: a request for 09:37 to 10:37
                // gets the minutes 09:37 to 10:36.
                if (t < start || !(t < end)) {
                    continue;
                }
                result->connectionInfos.push_back(
                    std::const_pointer_cast<ServerHealthConnectionInfo>(connections("a", t, 2)));
                // Only the CPU check at 10:05 fails; memory and database pass in every minute.
                const bool failure = t == DateTime::utc(2024, 3, 5, 10, 5);
                result->metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
                    reading("a", "corvane_cpu", t, 0.328, !failure)));
                result->metrics.push_back(
                    std::const_pointer_cast<ServerHealthMetric>(reading("a", "corvane_memory", t, 0.5)));
                result->metrics.push_back(
                    std::const_pointer_cast<ServerHealthMetric>(reading("a", "corvane_database", t, 0.012)));
            }
            return QByteArray::fromStdString(SerializationManager::encode(result));
        };
        StandInServer server(answer);
        QTemporaryDir dir;
        const QString path = writeProjectFor(dir.path(), server.port(), "test-secret");
        Fixture f;
        AppState& state = f.start({path}, path);
        HealthViewer page(state, nullptr, [] { return kNow; });
        page.resize(1000, 700);
        page.show();
        // The exact text of the last-hour request. The clock says 10:37:25, so the seconds must
        // have been cut for this to match.
        const QByteArray lastHourArgs =
            R"("start":"2024-03-05T09:37:00.000Z","end":"2024-03-05T10:37:00.000Z")";
        // The page shows the time in the viewer's zone, so the expected text is converted as well
        // and the test passes in any time zone.
        const QString performedAt = QString::fromStdString(
            formatters::dateFormatMinutes().format(DateTime::utc(2024, 3, 5, 10, 36).toLocal()));
        struct Expected {
            QString span;
            qsizetype requests;
        };
        for (const Expected& e :
             {Expected{"Last hour", 1}, Expected{"Last 5 days", 2}, Expected{"1 year", 2}}) {
            const qsizetype before = server.bodies().size();
            // The page starts on the last hour and has asked for it already. That one request
            // serves both the charts and the verdict, so one is expected there and two elsewhere.
            if (e.span != QLatin1String("Last hour")) {
                chooseSpan(page, e.span);
            }
            QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
            QVERIFY2(page.health().healthDataProvider.get().hasData(),
                     errorText(page.health().healthDataProvider.get().error()).c_str());
            QCOMPARE(server.bodies().size() - before, e.requests);
            bool lastHourAsked = false;
            // Only the requests of this round are searched. The two may go out in either order, so
            // neither position is assumed.
            for (const QByteArray& body : server.bodies().mid(before)) {
                lastHourAsked = lastHourAsked || body.contains(lastHourArgs);
            }
            QVERIFY(lastHourAsked);
            QCOMPARE(page.tiles().size(), 1);
            HealthTile* tile = page.tiles()[0];
            QVERIFY(tile->isActive());
            QCOMPARE(tile->summary()->text(), QStringLiteral("Passed 3 / 3 health checks"));
            QCOMPARE(tile->summary()->performedAtText(), performedAt);
            QStringList values;
            for (HealthCheckRow* row : tile->summary()->tooltipPanel()->findChildren<HealthCheckRow*>()) {
                values << row->valueText();
            }
            // The order is CPU, database, memory although the answer lists memory before the
            // database: the rows do not follow the order of the answer.
            QCOMPARE(values, (QStringList{"32.8 %", "12 ms", "50.0 %"}));
        }
        // The long spans still draw the failed hour as it was.
        const HealthData& year = *page.health().healthDataProvider.get().value();
        // The loop ended on the year. Its newest step covers the whole day and so includes the
        // failure at 10:05, which is why the verdict cannot be read from the shown span and comes
        // from the last hour.
        QVERIFY(!year.getLatestMetricsForServer("a").front()->isHealthy);
    }

    // Three servers from in-process records: b active without CPU and memory, a terminated, c active.
    void tiles() {
        ServerHealthResult result;
        for (int m = 0; m < 60; ++m) {
            for (const char* server : {"c", "b"}) {
                result.connectionInfos.push_back(std::const_pointer_cast<ServerHealthConnectionInfo>(
                    connections(server, minute(m), 2, 1)));
                result.metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
                    reading(server, "corvane_database", minute(m), 0.01)));
            }
            result.metrics.push_back(
                std::const_pointer_cast<ServerHealthMetric>(reading("c", "corvane_cpu", minute(m), 0.3)));
            result.metrics.push_back(
                std::const_pointer_cast<ServerHealthMetric>(reading("c", "corvane_memory", minute(m), 0.6)));
            // a reports only from 09:37 to 09:56. With nothing at the newest minute, it counts as
            // terminated.
            if (m < 20) {
                result.connectionInfos.push_back(
                    std::const_pointer_cast<ServerHealthConnectionInfo>(connections("a", minute(m), 1)));
            }
        }
        const HealthData data = lastHour(result);

        HealthTile c(data, "c");
        QVERIFY(c.isActive());
        QVERIFY(c.cpuChart() && c.memoryChart());
        QVERIFY(!c.graphicsEffect());
        QCOMPARE(c.summary()->text(), QStringLiteral("Passed 3 / 3 health checks"));
        // The spoken name of the tile joins the server, its state and its summary, so all three
        // are heard without entering the tile.
        QCOMPARE(c.accessibleName(), QStringLiteral("Server c, active, Passed 3 / 3 health checks"));
        QCOMPARE(c.connectionChart()->chart()->accessibleName(), QStringLiteral("Open connections"));
        // The latest value is the sum of the record: 2 active and 1 idle make 3 connections.
        QCOMPARE(c.connectionChart()->chart()->accessibleDescription(),
                 QStringLiteral("2024-03-05 09:37 to 2024-03-05 10:37 UTC, latest value 3 connections"));

        HealthTile b(data, "b");
        // Without readings the CPU and memory charts are not created and their accessors give
        // null. The database chart is there in any case and shows its "No data" text when it has
        // nothing, as tile a does below.
        QVERIFY(!b.cpuChart() && !b.memoryChart());
        QVERIFY(b.databaseChart()->chart());

        HealthTile a(data, "a");
        QVERIFY(!a.isActive());
        // A terminated server has no current checks, so there is no summary either, and callers
        // have to check for null.
        QVERIFY(!a.summary());
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(a.graphicsEffect());
        QVERIFY(dim);
        // A terminated tile is dimmed through an opacity effect; the active tile c carries no
        // effect at all.
        QCOMPARE(dim->opacity(), 0.5);
        QCOMPARE(a.accessibleName(), QStringLiteral("Server a, terminated"));
        // The tile is shown first because the lookup below finds visible labels only.
        a.resize(900, 260);
        a.show();
        QVERIFY(visibleLabel(&a, "Terminated"));
        QVERIFY(visibleLabel(&a, "No data for Database response time available"));
        // Its history still shows.
        QCOMPARE(visibleBars(a.connectionChart()->chart()), 20);
    }

    // Bad data shows without breaking: nothing crashes, the odd values draw nothing or are cut.
    void badData() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const std::string longId(300, 'x');
        ServerHealthResult result;
        // These land on the minutes 09:37 to 09:41, in this order, for all three metrics. The
        // checks below rely on NaN being first.
        const std::vector<double> values{nan, inf, -inf, -0.5, 0.01};
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (const std::string& name : {std::string("corvane_database"), std::string("corvane_cpu"),
                                            std::string("corvane_memory")}) {
                // Health follows from the value being finite, so -0.5 counts as healthy though it
                // draws nothing.
                result.metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
                    reading(longId, name, minute(int(i)), values[i], std::isfinite(values[i]))));
            }
        }
        // Outside the span on both sides, and at a second that is no step start.
        result.metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
            reading(longId, "corvane_database", addMinutes(minute(0), -5), 3)));
        result.metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
            reading(longId, "corvane_database", addMinutes(minute(60), 5), 3)));
        result.connectionInfos.push_back(
            std::const_pointer_cast<ServerHealthConnectionInfo>(connections(longId, minute(59), 1)));
        // At 10:40, after the span. It must not draw a bar, but its 40 connections do raise the
        // scale.
        result.connectionInfos.push_back(std::const_pointer_cast<ServerHealthConnectionInfo>(
            connections(longId, addMinutes(minute(60), 3), 40)));
        const HealthData data = lastHour(result);

        QWidget window;
        // The window owns the tile. Setting the tile's size by hand, with the height it asks for,
        // leaves the width check below to its minimum size hint alone.
        auto* tile = new HealthTile(data, longId, &window);
        window.resize(900, 420);
        tile->resize(900, tile->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The long id is cut; the tile does not grow past the window.
        QVERIFY2(tile->minimumSizeHint().width() <= 900,
                 qPrintable(QString::number(tile->minimumSizeHint().width())));
        TimeChart* database = tile->databaseChart()->chart();
        // Out-of-span readings neither draw nor decide the scale: the largest value in the span is
        // infinite, so the top is 10 s.
        QCOMPARE(database->formatValue(database->content().maxValue), QStringLiteral("10000 ms"));
        // +inf fills its step; NaN, -inf and -0.5 draw nothing, nor does 0.01 on a 10 s scale.
        QCOMPARE(visibleBars(database), 1);
        // The top edge at 0 means the bar for infinity is cut at the upper border instead of
        // reaching beyond the drawing area.
        QCOMPARE(database->chartGeometry().bars[0].rect.top(), 0.0);
        QCOMPARE(visibleBars(tile->connectionChart()->chart()), 1); // the one in the span, one record
        QCOMPARE(tile->connectionChart()->chart()->formatValue(
                     tile->connectionChart()->chart()->content().maxValue),
                 QStringLiteral("40 connections")); // the record after the span still counts for the scale
        // Hovering a NaN step shows its text rather than failing.
        TimeChart* cpu = tile->cpuChart()->chart();
        // Three pixels from the left is still the first step, 09:37, which holds the NaN reading.
        QTest::mouseMove(cpu, QPoint(3, 100));
        QCOMPARE(cpu->valuePopupText(), QStringLiteral("NaN%, 09:37\u201309:38"));
        QVERIFY(saveScreenshot(window, "health_tile_bad_data"));
    }

    // Hovering one chart shows the marker at the same minute on every chart of the tile, each with
    // its own value and the minute; the popups are windows above the tile, not cut at its edge.
    void sharedCursor() {
        ServerHealthResult result;
        for (int m = 0; m < 60; ++m) {
            // The counts vary so that a wrong step shows. Minute 0 gives 3 + 0 + 2 + 0 = 5
            // connections, minute 59 gives 3 + 4 + 2 + 1 = 10, and both are expected below.
            result.connectionInfos.push_back(std::const_pointer_cast<ServerHealthConnectionInfo>(
                connections("api", minute(m), 3 + m % 5, 2, m % 2)));
            // Rises from 4 ms at minute 0 by half a millisecond per minute, so every step has a
            // value of its own.
            result.metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
                reading("api", "corvane_database", minute(m), 0.004 + 0.0005 * m)));
            if (m != 59) { // the newest CPU minute is missing
                result.metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
                    reading("api", "corvane_cpu", minute(m), 0.25)));
            }
            result.metrics.push_back(std::const_pointer_cast<ServerHealthMetric>(
                reading("api", "corvane_memory", minute(m), 0.5)));
        }
        const HealthData data = lastHour(result);
        QWidget window;
        window.resize(900, 380);
        auto* tile = new HealthTile(data, "api", &window);
        tile->resize(900, 380);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // From here on this local hides the helper function of the same name, so connection
        // records have to be built above.
        TimeChart* connections = tile->connectionChart()->chart();
        TimeChart* database = tile->databaseChart()->chart();
        TimeChart* cpu = tile->cpuChart()->chart();
        TimeChart* memory = tile->memoryChart()->chart();
        const QList<TimeChart*> all{connections, database, cpu, memory};

        QTest::mouseMove(connections, QPoint(2, 100));
        QCOMPARE(connections->valuePopupText(), QStringLiteral("5 connections, 09:37\u201309:38"));
        QCOMPARE(database->valuePopupText(), QStringLiteral("4 ms, 09:37\u201309:38"));
        QCOMPARE(cpu->valuePopupText(), QStringLiteral("25%, 09:37\u201309:38"));
        QCOMPARE(memory->valuePopupText(), QStringLiteral("50%, 09:37\u201309:38"));
        for (TimeChart* chart : all) {
            QVERIFY(chart->hoveredPosition());
            // The marker stands in the middle of the step, not at the pointer: the pointer is at x
            // = 2, the marker at half a step width on every chart.
            QCOMPARE(chart->hoveredPosition()->x, chart->chartGeometry().stepSize / 2);
        }
        // At the left edge the popup starts 12 left of the drawing area.
        QWidget* popup = connections->valuePopup();
        // Being a window of its own is what lets the popup reach past the tile's border.
        QVERIFY(popup->isWindow());
        // The popup's window begins 4 pixels further left still, at -16, which is why 4 is added
        // before comparing.
        QCOMPARE(popup->geometry().left() + 4, connections->mapToGlobal(QPoint(-12, 0)).x());

        // The last minute, from the memory chart at the tile's right edge: CPU has no value there, so
        // its marker shows without a popup; the memory popup reaches past the tile.
        QTest::mouseMove(memory, QPoint(memory->width() - 1, 100));
        QCOMPARE(connections->valuePopupText(), QStringLiteral("10 connections, 10:36\u201310:37"));
        QVERIFY(cpu->hoveredPosition());
        // A hovered position without a value is a valid state: the marker keeps the charts aligned
        // while there is nothing to read out.
        QVERIFY(!cpu->hoveredPosition()->value);
        QVERIFY(!cpu->valuePopup());
        QCOMPARE(memory->valuePopupText(), QStringLiteral("50%, 10:36\u201310:37"));
        QVERIFY(memory->valuePopup()->geometry().right() > tile->mapToGlobal(QPoint(tile->width(), 0)).x());
        QVERIFY(chart_test::saveScreenshotWithPopups(window, "health_tile_hover-light"));

        QTest::mouseMove(memory, QPoint(10, 10)); // onto the title: every read-out goes
        for (TimeChart* chart : all) {
            QVERIFY(!chart->hoveredPosition());
            QVERIFY(!chart->valuePopup());
        }
    }

    // The keyboard reaches the charts: F6 from the toolbar lands on the first one (the scroll area
    // around them takes no focus), Tab walks every chart of every tile in reading order with the
    // area following it, Shift+Tab walks back and Shift+F6 returns to the toolbar.
    void chartsTakeTheKeyboard() {
        // ready() also waits for the window to become active, without which focus would not move.
        ClusterPage p;
        QVERIFY(p.ready());
        HealthViewer& page = *p.page;
        // The expected order is written out from the single charts, then compared with what
        // charts() returns, so that list is checked before others rely on it.
        QList<TimeChart*> order;
        for (HealthTile* tile : page.tiles()) {
            order << tile->connectionChart()->chart() << tile->databaseChart()->chart();
            if (tile->cpuChart()) {
                order << tile->cpuChart()->chart() << tile->memoryChart()->chart();
            }
        }
        // 4 + 2 + 4: the terminated server keeps its four charts.
        QCOMPARE(order.size(), 10); // api-2 has no CPU or memory charts
        QCOMPARE(order, page.tiles()[0]->charts() + page.tiles()[1]->charts() + page.tiles()[2]->charts());
        auto* area = qobject_cast<QScrollArea*>(page.content());
        QVERIFY(area);
        QCOMPARE(area->focusPolicy(), Qt::NoFocus);

        // Cycling goes on from the pane that holds the focus, so the focus is put on the toolbar
        // first.
        page.toolbar()->refreshButton()->setFocus(Qt::TabFocusReason);
        QCOMPARE(pane_cycle::cycle(page.panes(), QApplication::focusWidget(), true), order[0]);
        QVERIFY(order[0]->hasFocus());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QVERIFY(press(Qt::Key_Tab));
            QCOMPARE(QApplication::focusWidget(), order[i]);
            // The chart's rectangle in viewport coordinates must lie inside it entirely, so Tab
            // has to scroll until the whole chart is visible and not just its edge.
            const QRect shown(order[i]->mapTo(area->viewport(), QPoint(0, 0)), order[i]->size());
            QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(spokenName(order[i])));
        }
        QVERIFY(press(Qt::Key_Backtab));
        // The loop ended on the last chart, so one step back is the last but one.
        QCOMPARE(QApplication::focusWidget(), order[order.size() - 2]);
        QWidget* back = pane_cycle::cycle(page.panes(), QApplication::focusWidget(), false);
        QVERIFY(back && page.toolbar()->isAncestorOf(back));
    }

    // The keys on the page: the cursor moves on every chart of the tile with the pointer's own
    // read-outs, stays when Tab goes on to the tile's next chart (which reads the same moment), goes
    // when the keyboard leaves the tile or Esc is pressed.
    void chartKeysOnThePage() {
        ClusterPage p;
        QVERIFY(p.ready());
        HealthTile* tile = p.page->tiles()[0];
        TimeChart* connections = tile->connectionChart()->chart();
        TimeChart* database = tile->databaseChart()->chart();
        connections->setFocus(Qt::TabFocusReason);
        // End puts the cursor on the last step, 10:36 to 10:37, and through the tile's shared
        // cursor on all four charts.
        QVERIFY(press(Qt::Key_End));
        const QStringList byKey = readOuts(tile);
        QCOMPARE(byKey.size(), 4);
        for (const QString& text : byKey) {
            QVERIFY2(text.endsWith(QStringLiteral(", 10:36\u201310:37")), qPrintable(text));
        }
        QCOMPARE(spokenDescription(connections), byKey[0]);

        // The cursor belongs to the tile, so moving the focus inside it changes no read-out. Only
        // the spoken description switches to the value of the chart that now has the focus.
        QVERIFY(press(Qt::Key_Tab));
        QVERIFY(database->hasFocus());
        QCOMPARE(readOuts(tile), byKey);
        QCOMPARE(spokenDescription(database), byKey[1]);
        // Pressed on the database chart, yet all four charts go back one minute: any of them moves
        // the shared cursor.
        QVERIFY(press(Qt::Key_Left));
        for (const QString& text : readOuts(tile)) {
            QVERIFY2(text.endsWith(QStringLiteral(", 10:35\u201310:36")), qPrintable(text));
        }
        QVERIFY(press(Qt::Key_Escape));
        // Four empty strings, one for each chart: the read-outs are gone while the charts stay.
        QCOMPARE(readOuts(tile), QStringList(4));
        QVERIFY(!tile->chartCursor()->time());
        QVERIFY2(!p.state().healthDateRangeProvider.get().isCustom(), "Esc on a cursor is the cursor's");

        // Leaving the tile takes its cursor along.
        QVERIFY(press(Qt::Key_Home));
        QVERIFY(tile->chartCursor()->time());
        // The focus is still on the database chart. Three steps lead over CPU and memory to the
        // first chart of the next tile.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(press(Qt::Key_Tab));
        }
        QVERIFY(p.page->tiles()[1]->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!tile->chartCursor()->time());
        QCOMPARE(readOuts(tile), QStringList(4));

        // The pointer on the last step reads what the keys read there.
        QTest::mouseMove(connections, QPoint(connections->width() / 2, 100));
        QTest::mouseMove(connections, QPoint(connections->width() - 1, 100));
        QCOMPARE(readOuts(tile), byKey);
    }

    // Zooming by keys: + shows half the range around the cursor as a drag over it would, and the
    // keyboard stays on that chart of the new tiles with its cursor; - widens the range as Zoom out
    // does, 0 returns to the preset.
    void zoomByKeys() {
        ClusterPage p;
        QVERIFY(p.ready());
        // Asks the page each time, because an answer builds new tiles and a kept pointer would
        // lead to a deleted chart.
        const auto connectionsChart = [&p] { return p.page->tiles()[0]->connectionChart()->chart(); };
        connectionsChart()->setFocus(Qt::TabFocusReason);
        // The cursor goes to the first step, 09:37. Half of the hour is 30 minutes, and as the
        // view cannot start before its first step, the zoomed range is 09:37 to 10:07.
        QVERIFY(press(Qt::Key_Home));
        QVERIFY(press(Qt::Key_Plus));
        const HealthDateRange zoomed = p.state().healthDateRangeProvider.get();
        QVERIFY(zoomed.isCustom());
        QCOMPARE(QString::fromStdString(zoomed.name), QStringLiteral("09:37\u201310:07 UTC"));
        QTRY_VERIFY_WITH_TIMEOUT(settled(*p.page) && p.page->tiles().size() == 3, 10000);
        // The focus is given back a little after the new tiles exist, so it is waited for instead
        // of checked at once.
        QTRY_VERIFY(connectionsChart()->hasFocus());
        QCOMPARE(connectionsChart()->content().span.start, DateTime::utc(2024, 3, 5, 9, 37));
        // In the new chart 09:37 is step 0 again: the cursor is carried over as a moment, not as a
        // pixel position.
        QCOMPARE(connectionsChart()->cursorStep(), std::optional<std::size_t>(0));
        QVERIFY(connectionsChart()->valuePopupText().endsWith(QStringLiteral(", 09:37\u201309:38")));

        QVERIFY(press(Qt::Key_Minus));
        const HealthDateRange wider = p.state().healthDateRangeProvider.get();
        QVERIFY(wider.isCustom());
        // 30 minutes doubled are 60. The product in microseconds does not fit into 32 bits, hence
        // the 64-bit factor. The range stays custom although it is as long as the preset.
        QCOMPARE(wider.fixedEnd->microsecondsSinceEpoch() - wider.fixedStart->microsecondsSinceEpoch(),
                 std::int64_t(60) * 60'000'000);
        QTRY_VERIFY_WITH_TIMEOUT(settled(*p.page) && p.page->tiles().size() == 3, 10000);
        QTRY_VERIFY(connectionsChart()->hasFocus());
        QVERIFY(press(Qt::Key_0));
        QCOMPARE(p.state().healthDateRangeProvider.get(), HealthDateRange::lastHour());
        QTRY_VERIFY_WITH_TIMEOUT(settled(*p.page) && p.page->tiles().size() == 3, 10000);
        QTRY_VERIFY(connectionsChart()->hasFocus());

        // A keyboard taken elsewhere while the answer loads stays there.
        QVERIFY(press(Qt::Key_Plus));
        // The focus is moved before the answer is there. Restoring it to the chart now would take
        // the keyboard away from where the user has gone.
        p.page->toolbar()->spanButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(settled(*p.page) && p.page->tiles().size() == 3, 10000);
        // Lets events already queued run, so that a late move of the focus would have happened
        // before the check.
        QTest::qWait(0);
        QVERIFY(p.page->toolbar()->spanButton()->hasFocus());
    }

    // A refresh keeps the keyboard on its chart, at the moment it was reading there.
    void refreshKeepsTheKeyboard() {
        ClusterPage p;
        QVERIFY(p.ready());
        const auto memoryChart = [&p] { return p.page->tiles()[0]->memoryChart()->chart(); };
        // Turns null when the old chart is deleted. The wait below uses that to tell the new tiles
        // from the old ones, which would meet its other conditions.
        const QPointer<TimeChart> before = memoryChart();
        before->setFocus(Qt::TabFocusReason);
        QVERIFY(press(Qt::Key_End));
        // One step back from the end, so a cursor that simply jumped to the last step after the
        // refresh would not pass.
        QVERIFY(press(Qt::Key_Left));
        const QStringList reading = readOuts(p.page->tiles()[0]);
        QVERIFY(!reading[3].isEmpty());
        // The number of requests so far. The wait is over only when a further one has arrived, not
        // on the state left from the first load.
        const qsizetype asked = p.server.bodies().size();
        p.page->toolbar()->refreshButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(p.server.bodies().size() > asked && settled(*p.page) &&
                                     p.page->tiles().size() == 3 && !before,
                                 10000);
        QTRY_VERIFY(memoryChart()->hasFocus());
        QCOMPARE(readOuts(p.page->tiles()[0]), reading);
        QCOMPARE(spokenDescription(memoryChart()), reading[3]);
    }

    // The page over the sample server: tiles in order, spans through the menu, refresh.
    void pageAgainstSampleServer() {
        QTemporaryDir projects;
        // A new random secret for each run; the server writes it into the project it creates, so
        // page and server agree without a fixed value.
        const QByteArray secret = QUuid::createUuid().toByteArray(QUuid::Id128);
        SampleServerProcess server(
            {"--write-project", projects.path(), "--service-secret", QString::fromLatin1(secret)});
        QVERIFY(server.port() > 0);
        const QString path = projects.path() + "/shop_server";
        Fixture f;
        AppState& state = f.start({path}, path);
        QVERIFY(state.projectConfigProvider.get());
        // Each fetch asks the clock; a refresh takes a later now.
        DateTime now = DateTime::now();
        // The lambda refers to the variable, so changing now later is enough to move the window of
        // the next fetch.
        HealthViewer page(state, nullptr, [&now] { return now; });
        page.resize(1100, 800);
        page.show();
        // The server may answer before this line runs, so a page still loading and one already
        // filled are both accepted.
        QVERIFY(qobject_cast<ActivityIndicator*>(page.content()) || !settled(page) ||
                !page.tiles().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QVERIFY2(page.health().healthDataProvider.get().hasData(),
                 errorText(page.health().healthDataProvider.get().error()).c_str());
        // Server "2" stopped reporting: last, dimmed, "Terminated".
        QCOMPARE(tileIds(page), (QStringList{"0", "1", "2"}));
        QVERIFY(page.tiles()[0]->isActive());
        QVERIFY(!page.tiles()[2]->isActive());
        QCOMPARE(page.tiles()[0]->connectionChart()->chart()->chartGeometry().ticks.size(), std::size_t(6));
        QCOMPARE(page.toolbar()->spanButton()->accessibleName(), QStringLiteral("Span: Last hour"));
        QVERIFY(visibleLabel(page.toolbar(), "Last hour"));

        struct Expected {
            QString name;
            int granularity;
            std::size_t steps;
        };
        // Steps follow from span and step length: 5 days of 24 hours are 120 steps of 60 minutes,
        // a year is 365 steps of 1440 minutes.
        for (const Expected& e : {Expected{"Last 5 days", 60, 120}, Expected{"1 year", 1440, 365}}) {
            const qsizetype before = page.tiles().size();
            chooseSpan(page, e.name);
            QCOMPARE(state.healthDateRangeProvider.get().name, e.name.toStdString());
            QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
            QVERIFY(page.health().healthDataProvider.get().hasData());
            // Changing the span must not lose a server, the terminated one included.
            QCOMPARE(page.tiles().size(), before);
            TimeChart* chart = page.tiles()[0]->connectionChart()->chart();
            QCOMPARE(chart->content().span.granularity, e.granularity);
            QCOMPARE(chartStepCount(chart->content().span.start, chart->content().span.end, e.granularity),
                     std::int64_t(e.steps));
            QVERIFY(visibleBars(chart) > 0);
            QVERIFY(visibleLabel(page.toolbar(), e.name));
        }

        // Refresh: the same span, a new window ending later.
        chooseSpan(page, "Last hour");
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        const DateTime hourEnd = page.tiles()[0]->connectionChart()->chart()->content().span.end;
        now = addMinutes(now, 15);
        QTest::mouseClick(page.toolbar()->refreshButton(), Qt::LeftButton);
        // An explicit refresh puts the page into the loading state at once, unlike auto-refresh,
        // which keeps the data on show.
        QVERIFY(!settled(page));
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        // The clock went on by 15 minutes, so the window's end does as well, while the chosen span
        // in the state remains the preset.
        QCOMPARE(page.tiles()[0]->connectionChart()->chart()->content().span.end, addMinutes(hourEnd, 15));
        QCOMPARE(state.healthDateRangeProvider.get(), HealthDateRange::lastHour());
    }

    // A failing or stopped server shows the error page; once it answers again, refresh recovers.
    void errorsAndRecovery() {
        QTemporaryDir projects;
        const QByteArray secret = QUuid::createUuid().toByteArray(QUuid::Id128);
        const QStringList secretArgs{"--service-secret", QString::fromLatin1(secret)};
        auto server = std::make_unique<SampleServerProcess>(QStringList{"--write-project", projects.path()} +
                                                            secretArgs);
        // Kept because the project names this port; every later server has to come up on it.
        const int port = server->port();
        QVERIFY(port > 0);
        const QString path = projects.path() + "/shop_server";
        Fixture f;
        AppState& state = f.start({path}, path);
        HealthViewer page(state);
        page.resize(1000, 700);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QCOMPARE(page.tiles().size(), 3);

        // The old process has to end first, since both use the same port. Assigning alone would
        // start the new one before the old is destroyed. The project from the first start is still
        // in use, so only port and secret are passed on.
        const auto restart = [&](QStringList extra) {
            server.reset();
            server = std::make_unique<SampleServerProcess>(QStringList{"--port", QString::number(port)} +
                                                           secretArgs + extra);
            return server->port() == port;
        };

        // Stopped.
        server.reset();
        page.toolbar()->refreshButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QVERIFY(qobject_cast<ErrorPage*>(page.content()));
        QCOMPARE(errorTitle(&page), QStringLiteral("Failed to connect"));
        // The toolbar stays beside the error, as its refresh button is the way back.
        QVERIFY(page.toolbar()->isVisible());

        // Answering 500.
        QVERIFY(restart({"--fail-status", "500"}));
        page.toolbar()->refreshButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        // An HTTP error status gets the same title as a server that cannot be reached.
        QCOMPARE(errorTitle(&page), QStringLiteral("Failed to connect"));
        QVERIFY(saveScreenshot(page, "health_page_error"));

        // Undecodable answers are no connection failure.
        QVERIFY(restart({"--garbage"}));
        page.toolbar()->refreshButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QCOMPARE(errorTitle(&page), QStringLiteral("Some exception happened"));

        QVERIFY(restart({}));
        page.toolbar()->refreshButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QCOMPARE(page.tiles().size(), 3);
        // After recovery the error page must be gone, not just covered by tiles.
        QVERIFY(errorTitle(&page).isEmpty());
    }

    // Zoom: a drag across a chart shows that range at minute steps, named on the span button; Back,
    // Forward (Alt+Left, Alt+Right), Zoom out, Esc and "Custom range…" move between ranges.
    void zoomAndPan() {
        const Cluster cluster(kNow);
        StandInServer server([&cluster](const QByteArray& body) { return cluster.answer(body); });
        QTemporaryDir dir;
        const QString path = writeProjectFor(dir.path(), server.port(), "test-secret");
        Fixture f;
        AppState& state = f.start({path}, path);
        HealthViewer page(state, nullptr, [] { return kNow; });
        page.resize(1100, 800);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        HealthToolbar* bar = page.toolbar();
        // The page has just opened, so there is no earlier range to go back to.
        QVERIFY(!bar->backButton()->isEnabled());

        // From the step of 09:42 to that of 10:12 on the hour chart (steps of 09:37 to 10:36).
        TimeChart* chart = page.tiles()[0]->connectionChart()->chart();
        const double step = chart->chartGeometry().stepSize;
        const int y = int(chart->drawingArea().center().y());
        // The middle of step 5, which is 09:42; the end point is the middle of step 35, 10:12.
        // Aiming at middles keeps the rounding to whole pixels from landing in a neighbouring
        // step.
        const int x0 = int(step * 5.5);
        const int x1 = int(step * 35.5);
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(x0, y));
        // Built by hand so that the event reports the left button as held, which makes it a drag.
        // The button that caused it is none, since a move presses nothing.
        QMouseEvent drag(QEvent::MouseMove, QPointF(x1, y), chart->mapToGlobal(QPointF(x1, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &drag);
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(x1, y));
        const HealthDateRange zoomed = state.healthDateRangeProvider.get();
        QVERIFY(zoomed.isCustom());
        QCOMPARE(zoomed.granularity, 1);
        // Both touched steps belong to the range, so it ends when the step of 10:12 ends: 09:42 to
        // 10:13, 31 minutes.
        QCOMPARE(QString::fromStdString(zoomed.name), QStringLiteral("09:42\u201310:13 UTC"));
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QVERIFY(visibleLabel(bar, "09:42\u201310:13 UTC"));
        QCOMPARE(bar->spanButton()->accessibleName(), QStringLiteral("Span: 09:42\u201310:13 UTC"));
        QVERIFY(bar->spanButton()->width() > 100);
        // The range and the last hour for the verdict, sent together.
        const QList<QByteArray> lastTwo = server.bodies().mid(server.bodies().size() - 2);
        // Accepts the two requests in either order, as only their contents matter.
        const auto asked = [&lastTwo](const QByteArray& args) {
            return lastTwo[0].contains(args) || lastTwo[1].contains(args);
        };
        QVERIFY(asked(R"("start":"2024-03-05T09:42:00.000Z","end":"2024-03-05T10:13:00.000Z")"));
        QVERIFY(asked(R"("start":"2024-03-05T09:37:00.000Z","end":"2024-03-05T10:37:00.000Z")"));
        TimeChart* zoomedChart = page.tiles()[0]->connectionChart()->chart();
        QCOMPARE(zoomedChart->content().span.start, DateTime::utc(2024, 3, 5, 9, 42));
        QCOMPARE(zoomedChart->chartGeometry().ticks.size(), std::size_t(3)); // 09:50, 10:00, 10:10
        QCOMPARE(page.tiles()[0]->summary()->text(), QStringLiteral("Passed 4 / 4 health checks"));

        // Back and forward walk the ranges visited so far, without forgetting the zoomed one.
        QTest::keyClick(&page, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(state.healthDateRangeProvider.get(), HealthDateRange::lastHour());
        QTest::keyClick(&page, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(state.healthDateRangeProvider.get(), zoomed);
        // Esc returns to the preset as a new step in the history, so Back then leads to the zoomed
        // range again instead of further into the past.
        QTest::keyClick(&page, Qt::Key_Escape);
        QCOMPARE(state.healthDateRangeProvider.get(), HealthDateRange::lastHour());
        QVERIFY(bar->backButton()->isEnabled());
        bar->backButton()->click();
        QCOMPARE(state.healthDateRangeProvider.get(), zoomed);
        // Twice 31 minutes around the same middle is 09:26:30 to 10:28:30. Widened outwards to
        // whole minutes, that gives 09:26 to 10:29.
        bar->zoomOutButton()->click();
        QCOMPARE(QString::fromStdString(state.healthDateRangeProvider.get().name),
                 QStringLiteral("09:26\u201310:29 UTC"));

        // Two days typed in: hourly steps.
        chooseSpan(page, QStringLiteral("Custom range\u2026"));
        auto* dialog = qobject_cast<HealthRangeDialog*>(bar->customRangeDialog());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Custom range"));
        // The dialog opens with a start later than 1 March, so setting the end first produces the
        // invalid order on purpose: the button must be off and the reason shown.
        dialog->endField()->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC));
        QVERIFY(!dialog->showButton()->isEnabled()); // before the start
        QCOMPARE(dialog->problem(), QStringLiteral("The end must be after the start."));
        dialog->startField()->setDateTime(QDateTime(QDate(2024, 2, 27), QTime(6, 0), Qt::UTC));
        QVERIFY(dialog->showButton()->isEnabled());
        QVERIFY(dialog->showButton()->isDefault());
        // Return presses the default button, which is why that property is checked just before.
        QTest::keyClick(dialog, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(state.healthDateRangeProvider.get().name),
                 QStringLiteral("27 Feb 06:00\u20131 Mar 00:00 UTC"));
        // From 27 February 06:00 to 1 March 00:00 there are 66 hours, as 2024 has a 29 February. A
        // range this long is drawn in hourly steps, not in minutes.
        QCOMPARE(state.healthDateRangeProvider.get().granularity, 60);
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QVERIFY(page.health().healthDataProvider.get().hasData());
        QCOMPARE(page.tiles()[0]->connectionChart()->chart()->content().span.granularity, 60);

        // A preset from the menu returns as well.
        chooseSpan(page, "1 year");
        QCOMPARE(state.healthDateRangeProvider.get(), HealthDateRange::oneYear());
        // The year is the widest span, so there is nothing to zoom out to.
        QVERIFY(!bar->zoomOutButton()->isEnabled());
    }

    // Auto-refresh: a fetch a set time after each answer, what is shown kept meanwhile, none while an
    // answer is outstanding or the page is hidden; the switch is kept per project.
    void autoRefresh() {
        const Cluster cluster(kNow);
        StandInServer server([&cluster](const QByteArray& body) { return cluster.answer(body); });
        QTemporaryDir dir;
        const QString path = writeProjectFor(dir.path(), server.port(), "test-secret");
        const QString other = writeProjectFor(dir.path() + "/other", server.port(), "test-secret");
        Fixture f;
        AppState& state = f.start({path, other}, path);
        auto page = std::make_unique<HealthViewer>(state, nullptr, [] { return kNow; });
        HealthAutoRefresh& refresh = page->autoRefresh();
        QCOMPARE(refresh.interval(), std::chrono::milliseconds(30'000));
        // Replaces the 30 seconds by 100 ms so that the test can wait for several rounds. The
        // tooltip still names the real interval.
        refresh.setIntervalOverride(std::chrono::milliseconds(100));
        page->resize(1000, 700);
        page->show();
        QTRY_VERIFY_WITH_TIMEOUT(settled(*page), 10000);
        QVERIFY(!refresh.isWaiting()); // off

        QToolButton* button = page->toolbar()->autoRefreshButton();
        QCOMPARE(button->accessibleName(), QStringLiteral("Auto-refresh"));
        QCOMPARE(button->toolTip(), QStringLiteral("Refresh every 30 s"));
        button->click();
        QVERIFY(state.healthAutoRefreshProvider.get());
        // Switching on starts the wait; the first fetch comes when the interval has passed.
        QVERIFY(refresh.isWaiting());

        // A slow answer: the page keeps its tiles, and no second fetch starts before it comes.
        server.hold();
        QSignalSpy fetches(&refresh, &HealthAutoRefresh::fetchStarted);
        QVERIFY(fetches.wait(5000));
        // The request has arrived and is being held back. It is only one, because the last hour
        // serves charts and verdict alike.
        QTRY_VERIFY_WITH_TIMEOUT(server.heldCount() == 1, 5000);
        const qsizetype asked = server.bodies().size();
        QVERIFY(page->health().healthDataProvider.get().hasData());
        QCOMPARE(page->tiles().size(), 3);
        // No timer runs while a fetch is out: the next wait begins with the answer, so slow
        // answers cannot pile up.
        QVERIFY(!refresh.isWaiting());
        QVERIFY(!fetches.wait(400)); // four intervals, still one outstanding
        QCOMPARE(server.bodies().size(), asked);
        server.release();
        QTRY_VERIFY_WITH_TIMEOUT(refresh.isWaiting(), 5000);
        QVERIFY(fetches.wait(5000));

        // Hidden, nothing is fetched (once a fetch under way has answered); shown again, it goes on.
        page->hide();
        QVERIFY(refresh.isPaused());
        // Waits for busy to end, as settled() is already true here: a background fetch keeps the
        // old data in place.
        QTRY_VERIFY_WITH_TIMEOUT(!page->health().healthDataProvider.busy(), 5000);
        const qsizetype hidden = server.bodies().size();
        QVERIFY(!fetches.wait(400));
        QCOMPARE(server.bodies().size(), hidden);
        page->show();
        QVERIFY(!refresh.isPaused());
        QVERIFY(fetches.wait(5000));

        // Per project, and a new page shows the switch as kept.
        state.projectProvider.set(state.projectListProvider.get().back());
        // The second project has a switch of its own, which is off, and the button of the open
        // page follows the change of project.
        QVERIFY(!state.healthAutoRefreshProvider.get());
        QVERIFY(!button->isChecked());
        state.projectProvider.set(state.projectListProvider.get().front());
        QVERIFY(state.healthAutoRefreshProvider.get());
        // Destroys the page, and with it the objects behind refresh and button. Nothing below may
        // use those two, so the checks go on through the new page.
        page.reset();
        HealthViewer again(state, nullptr, [] { return kNow; });
        QVERIFY(again.toolbar()->autoRefreshButton()->isChecked());
        state.healthAutoRefreshProvider.set(false);
        // Longer steps wait for the step itself.
        state.healthDateRangeProvider.set(HealthDateRange::lastFiveDays());
        // Five days are drawn in steps of 60 minutes, and 60 minutes are 3,600,000 ms. Asking more
        // often would bring no new step.
        QCOMPARE(again.autoRefresh().interval(), std::chrono::milliseconds(3'600'000));
        QCOMPARE(again.toolbar()->autoRefreshButton()->toolTip(), QStringLiteral("Refresh every hour"));
        state.healthDateRangeProvider.set(HealthDateRange::lastHour());
    }

    // An answer of 20,000 servers: the page shows the first tiles and offers the rest in batches,
    // and the event loop keeps turning while it does.
    void thousandsOfServers() {
        // Built before the page and the clock exist, so making the answer does not count as a
        // pause of the event loop.
        const QByteArray answer = manyServers(20'000);
        StandInServer server([&answer](const QByteArray&) { return answer; });
        QTemporaryDir dir;
        const QString path = writeProjectFor(dir.path(), server.port(), "test-secret");
        Fixture f;
        AppState& state = f.start({path}, path);

        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longestGap = 0;
        // Measures how long the event loop was blocked. The timer should fire every 10 ms; if it
        // fires at 10 ms and then at 130 ms, something held the loop, and the gap is 120.
        QTimer beat;
        beat.setInterval(10);
        connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - last);
            last = now;
        });
        HealthViewer page(state, nullptr, [] { return kNow; });
        page.resize(1100, 800);
        page.show();
        clock.start();
        beat.start();
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 30000);
        QVERIFY(page.health().healthDataProvider.get().hasData());
        // Only the first batch is built, however many servers came. A batch is 50, as the text
        // below shows.
        QCOMPARE(page.tiles().size(), qsizetype(HealthViewer::kTileBatch));
        QCOMPARE(page.tiles()[0]->serverId(), QStringLiteral("server-100000"));
        QCOMPARE(page.showMoreText(), QStringLiteral("Showing 50 of 20,000 servers"));
        QPushButton* more = page.showMoreButton();
        QVERIFY(more);
        QCOMPARE(more->text(), QStringLiteral("Show 50 more"));
        more->click();
        // The second batch is added to the first, not shown in its place, so index 50 is the first
        // of the new tiles.
        QCOMPARE(page.tiles().size(), qsizetype(2 * HealthViewer::kTileBatch));
        QCOMPARE(page.tiles()[50]->serverId(), QStringLiteral("server-100050"));
        // Gives the timer a chance to fire after the click, so that the cost of building the
        // second batch is part of the longest gap.
        QTest::qWait(50);
        qInfo("longest turn %lld ms over %lld ms", longestGap, clock.elapsed());
        // The decode and regrouping of the whole answer run in one turn; building the tiles in
        // batches keeps every turn short (about 120 ms here alone, near 600 ms with the whole test
        // suite running beside it; building every tile took 38 s).
        QVERIFY2(longestGap < 2000, qPrintable(QString::number(longestGap)));
    }

    void noProject() {
        Fixture f;
        AppState& state = f.start();
        HealthViewer page(state);
        page.resize(800, 600);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 5000);
        // Without a project there is nothing to connect to, so the general title is expected and
        // not the one for a failed connection.
        QCOMPARE(errorTitle(&page), QStringLiteral("Some exception happened"));
    }

    // An answer without servers is data, not an error: the normal scroll area appears, merely
    // without tiles.
    void emptyAnswer() {
        StandInServer server(
            [](const QByteArray&) { return QByteArray(R"({"metrics":[],"connectionInfos":[]})"); });
        QTemporaryDir dir;
        const QString path = writeProjectFor(dir.path(), server.port(), "test-secret");
        Fixture f;
        AppState& state = f.start({path}, path);
        HealthViewer page(state, nullptr, [] { return kNow; });
        page.resize(800, 600);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QVERIFY(qobject_cast<QScrollArea*>(page.content()));
        QVERIFY(page.tiles().isEmpty());
        QVERIFY(page.toolbar()->isVisible());
    }

    void toolbar() {
        Fixture f;
        // No project is needed: the toolbar is there whatever the page below it shows.
        AppState& state = f.start();
        HealthViewer page(state);
        // Room right of the menu on the 800 px wide test screen, so that it is not moved to fit.
        page.resize(640, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        HealthToolbar* bar = page.toolbar();
        QCOMPARE(bar->spanButton()->width(), 100);
        QCOMPARE(bar->refreshButton()->accessibleName(), QStringLiteral("Refresh"));
        QVERIFY(bar->refreshButton()->x() < bar->spanButton()->x());
        bar->openSpanMenu();
        QMenu* menu = bar->spanMenu();
        QVERIFY(menu->isVisible());
        QVERIFY(menu->width() >= 114);
        QVERIFY(menu->width() <= 140);
        QStringList names;
        for (QAction* action : menu->actions()) {
            // Separators have no text and may be lower than an entry, so they take no part in the
            // names or the minimum height.
            if (action->isSeparator()) {
                continue;
            }
            names << action->text();
            QVERIFY(menu->actionGeometry(action).height() >= 24);
        }
        QCOMPARE(names,
                 (QStringList{"Last hour", "Last 5 days", "1 year", "Zoom out", "Custom range\u2026"}));
        // The menu opens 8 pixels left of the button and 4 below it. This holds only as long as
        // the screen leaves enough room, hence the narrow page above.
        QCOMPARE(menu->pos(), bar->spanButton()->mapToGlobal(QPoint(-8, bar->spanButton()->height() + 4)));
        menu->hide();
    }

    // The page's pictures: three servers (one terminated, one without CPU and memory) per span and
    // appearance, one with a popup, and the summary's panel.
    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void screenshots() {
        QFETCH(bool, dark);
        const Cluster cluster(kNow);
        StandInServer server([&cluster](const QByteArray& body) { return cluster.answer(body); });
        QTemporaryDir dir;
        const QString path = writeProjectFor(dir.path(), server.port(), "test-secret");
        Fixture f;
        AppState& state = f.start({path}, path);
        // Set before the page is built, so that its widgets start in the colours of this round.
        Theme::apply(dark ? Appearance::dark : Appearance::light);
        const QString theme = dark ? "dark" : "light";
        HealthViewer page(state, nullptr, [] { return kNow; });
        page.resize(1100, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QStringList spans{"Last hour", "Last 5 days", "1 year"};
        const QStringList files{"hour", "5days", "year"};
        for (qsizetype i = 0; i < spans.size(); ++i) {
            // The first span is the one the page starts with, so only the other two are chosen
            // from the menu.
            if (i > 0) {
                chooseSpan(page, spans[i]);
            }
            QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
            QVERIFY2(page.health().healthDataProvider.get().hasData(),
                     errorText(page.health().healthDataProvider.get().error()).c_str());
            QCOMPARE(tileIds(page), (QStringList{"api-1", "api-2", "worker-3"}));
            QVERIFY(page.tiles()[0]->cpuChart());
            QVERIFY(!page.tiles()[1]->cpuChart());
            QVERIFY(!page.tiles()[2]->isActive());
            QVERIFY(saveScreenshot(page, "health_page_" + files[i] + "-" + theme));
        }

        HealthTile* first = page.tiles()[0];
        TimeChart* chart = first->databaseChart()->chart();
        // Two moves a few pixels apart: the first enters the chart, the second is a plain move
        // over it.
        QTest::mouseMove(chart, QPoint(chart->width() / 2, 100));
        QTest::mouseMove(chart, QPoint(chart->width() / 2 + 3, 100));
        QTRY_VERIFY(chart->valuePopup());
        QVERIFY(chart_test::saveScreenshotWithPopups(page, "health_page_hover-" + theme));

        // The keyboard on the year's memory chart, its cursor a page before the end.
        QVERIFY(reactivate(&page));
        TimeChart* memory = first->memoryChart()->chart();
        memory->setFocus(Qt::TabFocusReason);
        QTest::keyClick(memory, Qt::Key_End);
        QTest::keyClick(memory, Qt::Key_PageUp);
        QVERIFY(memory->hasFocus());
        QVERIFY(memory->valuePopup());
        QVERIFY(chart_test::saveScreenshotWithPopups(page, "health_page_keyboard-" + theme));
        // Losing the focus takes the cursor along, so its popup does not get into the pictures
        // that follow.
        memory->clearFocus();
        QVERIFY(!memory->valuePopup());

        HealthMetricSummary* summary = page.tiles()[1]->summary();
        // This server has no CPU and memory readings, so only two checks count, and one of them
        // failed.
        QCOMPARE(summary->text(), QStringLiteral("Failed 1 / 2 health checks"));
        // Opened by a call instead of by hovering, so the picture does not depend on where the
        // pointer is.
        summary->showTooltip();
        QWidget* panel = summary->tooltipPanel();
        QVERIFY(panel->isVisible());
        // The panel must open at or below the lower edge of the summary and not cover the text it
        // explains.
        QVERIFY(panel->geometry().top() >= summary->mapToGlobal(QPoint(0, summary->height())).y());
        QCOMPARE(panel->findChildren<HealthCheckRow*>().size(), 2);
        QVERIFY(saveScreenshot(*panel, "health_summary_tooltip-" + theme));
        summary->hideTooltip();

        // A drag across the year's CPU chart, its band shown, then the zoomed range and the dialog.
        TimeChart* cpu = page.tiles()[0]->cpuChart()->chart();
        const int y = int(cpu->drawingArea().center().y());
        QTest::mousePress(cpu, Qt::LeftButton, {}, QPoint(120, y));
        QMouseEvent drag(QEvent::MouseMove, QPointF(260, y), cpu->mapToGlobal(QPointF(260, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cpu, &drag);
        // The band exists only while the button is held, so the picture is taken before the
        // release, which then turns the selection into the new range.
        QVERIFY(cpu->selection());
        QVERIFY(chart_test::saveScreenshotWithPopups(page, "health_page_selecting-" + theme));
        QTest::mouseRelease(cpu, Qt::LeftButton, {}, QPoint(260, y));
        QVERIFY(state.healthDateRangeProvider.get().isCustom());
        // The new range brings new tiles. The chart pointers taken above are not used from here
        // on.
        QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
        QVERIFY(page.health().healthDataProvider.get().hasData());
        QVERIFY(saveScreenshot(page, "health_page_zoomed-" + theme));
        page.toolbar()->openCustomRange();
        QWidget* dialog = page.toolbar()->customRangeDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(saveScreenshot(*dialog, "health_custom_range-" + theme));
        dialog->close();
        // Puts the light theme back for the tests that run after this one.
        Theme::apply(Appearance::light);
    }
};

QTEST_MAIN(TestHealth)
#include "tst_views_health.moc"
