/*
 * Checks how the light or dark appearance is chosen and which palette and code fonts follow from
 * it. The platform palette and an override give the system appearance, and the theme mode then
 * decides whether that one is used.
 */
#include "theme/fonts.h"
#include "theme/theme.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

using namespace corvane;

class TestTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An explicit mode beats both other inputs: light stays light on a dark platform with the
    // override "dark". In system mode a known override beats the platform, and an unknown one such
    // as "blue" falls back to it.
    void appearance_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<bool>("expectDark");
        const int system = int(ThemeMode::system);
        QTest::newRow("follows a light system") << system << false << QByteArray() << false;
        QTest::newRow("follows a dark system") << system << true << QByteArray() << true;
        QTest::newRow("override dark") << system << false << QByteArray("dark") << true;
        QTest::newRow("override light") << system << true << QByteArray("light") << false;
        QTest::newRow("unknown override ignored") << system << true << QByteArray("blue") << true;
        QTest::newRow("explicit light mode") << int(ThemeMode::light) << true << QByteArray("dark") << false;
        QTest::newRow("explicit dark mode") << int(ThemeMode::dark) << false << QByteArray() << true;
    }

    void appearance() {
        QFETCH(int, mode);
        QFETCH(bool, platformDark);
        QFETCH(QByteArray, override);
        QFETCH(bool, expectDark);
        QPalette platform;
        // The window colour carries the platform's appearance: 0x20 grey counts as dark, 0xEF grey
        // as light.
        platform.setColor(QPalette::Window,
                          platformDark ? QColor(0x20, 0x20, 0x20) : QColor(0xEF, 0xEF, 0xEF));
        const Appearance system = Theme::systemAppearance(platform, override);
        const Appearance used = Theme::resolve(static_cast<ThemeMode>(mode), system);
        QCOMPARE(used, expectDark ? Appearance::dark : Appearance::light);
        // The palette of an appearance reads back as that appearance.
        QCOMPARE(Theme::appearanceOf(Theme::palette(used)), used);
    }

    void codeFonts_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void codeFonts() {
        QFETCH(bool, dark);
        const Fonts fonts = Fonts::of(dark ? Appearance::dark : Appearance::light);
        const QColor ink = dark ? Qt::white : Qt::black;
        QCOMPARE(fonts.code.color, ink);
        QCOMPARE(fonts.codeSmall.color, ink);
        QCOMPARE(fonts.code.font.pointSizeF(), 10.5);
        QCOMPARE(fonts.codeSmall.font.pointSizeF(), 10.0);
        // QFontInfo describes the font that was really matched, not the one requested, so these
        // two checks fail if JetBrains Mono cannot be found and another family takes its place.
        QVERIFY(QFontInfo(fonts.code.font).fixedPitch());
        QCOMPARE(QFontInfo(fonts.code.font).family(), QStringLiteral("JetBrains Mono"));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_views_theme.moc"
