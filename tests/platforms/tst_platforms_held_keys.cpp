// The keys held at start-up come from the X server: every key, modifiers and others, by its place on
// the keyboard and by what it means now. A display of its own (Xvfb) holds the keys a table names.

#include "platforms/held_keys.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <memory>

using namespace corvane;

namespace {

QStringList physicalOf(const std::vector<HeldKey>& keys) {
    QStringList out;
    for (const HeldKey& key : keys) {
        out << QString::fromStdString(key.physical);
    }
    return out;
}

QStringList logicalOf(const std::vector<HeldKey>& keys) {
    QStringList out;
    for (const HeldKey& key : keys) {
        out << QString::fromStdString(key.logical);
    }
    return out;
}

} // namespace

class TestHeldKeys : public QObject {
    Q_OBJECT

    QProcess server_;
    QString display_;

    bool xdotool(const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", arguments);
        return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
               tool.exitCode() == 0;
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty()) {
            QSKIP("Xvfb and xdotool are needed (scripts/install-deps installs them)");
        }
        // The server picks a free display and writes its number once it accepts clients; -noreset
        // keeps it from resetting (and releasing the held keys) when xdotool, its only client, leaves.
        server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset"});
        QVERIFY(server_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server_.canReadLine(), 15000);
        display_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
        QVERIFY2(heldKeysOnX11(qPrintable(display_)).has_value(), qPrintable(display_));
    }

    void noDisplay() {
        QVERIFY(!heldKeysOnX11("127.0.0.1:1999").has_value());
        QVERIFY(!anyKeyHeldOnX11(nullptr).has_value());
        const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> refused(
            xcb_connect("127.0.0.1:1999", nullptr), xcb_disconnect);
        QVERIFY(!anyKeyHeldOnX11(refused.get()).has_value());
    }

    void listsEveryHeldKey_data() {
        QTest::addColumn<QStringList>("held"); // xdotool's names, pressed in this order
        QTest::addColumn<QStringList>("physical");
        QTest::addColumn<QStringList>("logical");
        QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("a letter") << QStringList{"a"} << QStringList{"<AC01>"} << QStringList{"a"};
        QTest::newRow("Shift and a letter")
            << QStringList{"shift", "a"} << QStringList{"<AC01>", "<LFSH>"} << QStringList{"A", "Shift_L"};
        QTest::newRow("left Alt") << QStringList{"alt"} << QStringList{"<LALT>"} << QStringList{"Alt_L"};
        QTest::newRow("Control, Return and F5")
            << QStringList{"ctrl", "Return", "F5"} << QStringList{"<RTRN>", "<LCTL>", "<FK05>"}
            << QStringList{"Return", "Control_L", "F5"};
    }

    void listsEveryHeldKey() {
        QFETCH(QStringList, held);
        QFETCH(QStringList, physical);
        QFETCH(QStringList, logical);
        if (!held.isEmpty()) {
            QVERIFY(xdotool(QStringList{"keydown"} + held));
        }
        const auto keys = heldKeysOnX11(qPrintable(display_));
        const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
            xcb_connect(qPrintable(display_), nullptr), xcb_disconnect);
        const std::optional<bool> anyHeld = anyKeyHeldOnX11(connection.get());
        if (!held.isEmpty()) {
            QVERIFY(xdotool(QStringList{"keyup"} + held));
        }
        QVERIFY(keys.has_value());
        // Keycode order: the X server's own numbering of the keys.
        QCOMPARE(physicalOf(*keys), physical);
        QCOMPARE(logicalOf(*keys), logical);
        QCOMPARE(anyHeld, std::optional<bool>(!held.isEmpty()));
    }

    void cleanupTestCase() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
    }
};

QTEST_GUILESS_MAIN(TestHeldKeys)
#include "tst_platforms_held_keys.moc"
