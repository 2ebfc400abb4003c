/*
 * Pins down the rules behind a log settings editor: the defaults of new settings, conversion
 * between seconds and milliseconds, the sorted list of overrides, and the rows shown for them. The
 * helpers turn dotted names into override objects and back, so the tables can state list contents
 * and order as plain text. Conversions are tested in both directions and then chained, since a
 * value must survive the round trip.
 */
#include "extensions/log_settings_rules.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace corvane;

namespace {

// "greeting.hello" -> a method override, "greeting" -> an endpoint override.
std::shared_ptr<LogSettingsOverride> overrideNamed(const QString& name) {
    auto o = std::make_shared<LogSettingsOverride>();
    // The split is at the first dot; whatever follows it, further dots included, becomes the
    // method.
    o->endpoint = name.section('.', 0, 0).toStdString();
    if (name.contains('.')) {
        // For a plain endpoint name the method stays unset, which is what tells the two kinds of
        // override apart.
        o->method = name.section('.', 1).toStdString();
    }
    o->logSettings = std::make_shared<LogSettings>();
    return o;
}

std::shared_ptr<RuntimeSettings> settingsWith(const QStringList& names) {
    auto settings = std::make_shared<RuntimeSettings>();
    settings->logSettings = std::make_shared<LogSettings>();
    for (const QString& name : names) {
        // Appends directly instead of calling addOverride, so the list keeps exactly the order a
        // row gives, sorted or not.
        settings->logSettingsOverrides.push_back(overrideNamed(name));
    }
    return settings;
}

// Reads the names in list order without sorting, so a comparison with the expected names also
// checks positions.
QStringList namesOf(const RuntimeSettings& settings) {
    QStringList names;
    for (const auto& o : settings.logSettingsOverrides) {
        names << QString::fromStdString(displayName(*o));
    }
    return names;
}

} // namespace

class TestLogSettingsRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsOfANewOverride() {
        const auto s = createDefaultLogSettings();
        QCOMPARE(s->logLevel, LogLevel::info);
        QCOMPARE(s->logAllSessions, false);
        QCOMPARE(s->logAllQueries, false);
        QCOMPARE(s->logSlowSessions, true);
        QCOMPARE(s->logStreamingSessionsContinuously, true);
        QCOMPARE(s->logSlowQueries, true);
        QCOMPARE(s->logFailedSessions, true);
        QCOMPARE(s->logFailedQueries, true);
        QCOMPARE(s->slowSessionDuration, 1.0);
        QCOMPARE(s->slowQueryDuration, 1.0);
        QVERIFY(createDefaultLogSettings() != s); // a fresh object each time: edits stay apart
    }

    void millisecondsOfSeconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("millis");
        QTest::newRow("whole") << 1.0 << qint64(1000);
        // 0.0759 s is 75.9 ms and gives 75; rounding would give 76.
        QTest::newRow("truncated, not rounded") << 0.0759 << qint64(75);
        // -0.0019 s is -1.9 ms and gives -1; rounding down would give -2.
        QTest::newRow("negative truncates toward zero") << -0.0019 << qint64(-1);
        QTest::newRow("zero") << 0.0 << qint64(0);
        // The product is far beyond a 64-bit integer, and converting such a double is undefined in
        // C++, so the limit has to apply before the conversion.
        QTest::newRow("huge is held to nine digits") << 1e300 << qint64(kMaxDurationMillis);
        QTest::newRow("huge negative") << -1e300 << qint64(-kMaxDurationMillis);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(kMaxDurationMillis);
        // NaN compares false with any bound, so limiting alone does not catch it; the expected
        // result is zero.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    }
    void millisecondsOfSeconds() {
        QFETCH(double, seconds);
        QFETCH(qint64, millis);
        // The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(qint64(millisOf(seconds)), millis);
    }

    void secondsOfMilliseconds_data() {
        QTest::addColumn<qint64>("millis");
        QTest::addColumn<double>("seconds");
        QTest::newRow("1500") << qint64(1500) << 1.5;
        QTest::newRow("75") << qint64(75) << 0.075;
        // The limit is 999,999,999 ms, so the largest value is 999999.999 s.
        QTest::newRow("largest field value") << qint64(kMaxDurationMillis) << 999999.999;
    }
    void secondsOfMilliseconds() {
        QFETCH(qint64, millis);
        QFETCH(double, seconds);
        // QCOMPARE allows a tiny relative difference between doubles, so 0.075 need not match to
        // the last bit.
        QCOMPARE(secondsOf(millis), seconds);
        // Because millisOf truncates, a product just below a whole number would lose a
        // millisecond. The integers are compared exactly here: 1500 becomes 1.5 and must become
        // 1500 again.
        QCOMPARE(qint64(millisOf(secondsOf(millis))), millis); // the field shows what was typed
    }

    void addsOverridesInOrder_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("endpoint after its method sorts first")
            << QStringList{"greeting.hello"} << "greeting" << true
            << QStringList{"greeting", "greeting.hello"};
        QTest::newRow("existing one is found, nothing added")
            << QStringList{"order", "product.search"} << "product.search" << false
            << QStringList{"order", "product.search"};
        // An override for a method does not count as one for its endpoint, so "order" is created
        // next to "order.place".
        QTest::newRow("endpoint is not its method")
            << QStringList{"order.place"} << "order" << true << QStringList{"order", "order.place"};
        // 'Z' is 0x5A and 'a' is 0x61, so "Zed" goes first; an order that ignores case would put
        // it last.
        QTest::newRow("character code order: capitals first")
            << QStringList{"alpha", "beta"} << "Zed" << true << QStringList{"Zed", "alpha", "beta"};
        QTest::newRow("a prefix sorts before its longer text")
            << QStringList{"cart"} << "car" << true << QStringList{"car", "cart"};
        // In UTF-16, U+1F600 starts with the surrogate 0xD83D, which is below 0xFF5E, so it stays
        // first. Comparing UTF-8 bytes would swap them, as 0xEF is below 0xF0.
        QTest::newRow("UTF-16 code units, not bytes: U+FF5E before U+1F600")
            << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80")} << QString::fromUtf8("\xEF\xBD\x9E") << true
            << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xEF\xBD\x9E")};
    }
    void addsOverridesInOrder() {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        QFETCH(bool, created);
        QFETCH(QStringList, after);
        const auto settings = settingsWith(before);
        // A copy of the list taken before the call. Its pointers still refer to the same override
        // objects, so identity can be checked afterwards.
        const auto existing = settings->logSettingsOverrides;
        const std::optional<std::string> method =
            added.contains('.') ? std::optional<std::string>(added.section('.', 1).toStdString())
                                : std::nullopt;
        const AddedOverride result = addOverride(*settings, added.section('.', 0, 0).toStdString(), method);
        QCOMPARE(result.created, created);
        QCOMPARE(namesOf(*settings), after);
        // Ends the test on a null result, before the lines below dereference it.
        QVERIFY(result.override);
        QCOMPARE(QString::fromStdString(displayName(*result.override)), added);
        if (created) {
            QCOMPARE(result.override->logSettings->logLevel, LogLevel::info);
            QCOMPARE(result.override->module, std::nullopt);
        } else {
            // Compares pointers, not contents: callers must get the very object in the list, or
            // their edits would go to a copy.
            QVERIFY(std::find(existing.begin(), existing.end(), result.override) != existing.end());
        }
    }

    void listRows_data() {
        QTest::addColumn<QStringList>("overrides");
        QTest::addColumn<QStringList>("rows"); // "# " marks a header
        QTest::newRow("no overrides: no headers") << QStringList{} << QStringList{"Global"};
        // Overrides are grouped by kind, but keep their list order within a group: "order" stays
        // ahead of "cart".
        QTest::newRow("both kinds") << QStringList{"order", "product.search", "cart"}
                                    << QStringList{"Global", "# Endpoint overrides", "order",
                                                   "cart",   "# Method overrides",   "product.search"};
        // A header appears only when its group has entries, so there is none for endpoints here.
        QTest::newRow("only methods")
            << QStringList{"a.b"} << QStringList{"Global", "# Method overrides", "a.b"};
    }
    void listRows() {
        QFETCH(QStringList, overrides);
        QFETCH(QStringList, rows);
        const auto settings = settingsWith(overrides);
        // One override without an endpoint belongs to neither list and is not shown.
        settings->logSettingsOverrides.push_back(std::make_shared<LogSettingsOverride>());
        QStringList got;
        for (const LogSettingsListRow& row : logSettingsListRows(*settings)) {
            const bool header = row.kind == LogSettingsListRow::Kind::header;
            got << (header ? "# " : "") + QString::fromStdString(row.text);
            // Only override rows carry a pointer; the global row and the headers must have none.
            QCOMPARE(row.override != nullptr, row.kind == LogSettingsListRow::Kind::override);
            if (row.override) {
                QCOMPARE(displayName(*row.override), row.text);
            }
        }
        // The whole list is compared, so a row for the override without an endpoint would show up
        // as an extra entry.
        QCOMPARE(got, rows);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLogSettingsRules)
#include "tst_extensions_log_settings_rules.moc"
