#include "theme/fonts.h"
#include "theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace corvane;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(QColor c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast against the background among the pixels of the frame's left edge: a few
// pixels inward from x on the middle row of rect (where no text or check mark is drawn).
double edgeContrast(const QImage& image, const QRect& rect, QColor background) {
    double best = 1.0;
    const int y = rect.center().y();
    for (int x = rect.left(); x < rect.left() + 3; ++x) {
        best = std::max(best, contrast(image.pixelColor(x, y), background));
    }
    return best;
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("explicit light mode") << int(ThemeMode::light) << true << QByteArray() << false;
        QTest::newRow("explicit dark mode") << int(ThemeMode::dark) << false << QByteArray() << true;
        QTest::newRow("override beats the choice")
            << int(ThemeMode::light) << false << QByteArray("dark") << true;
        QTest::newRow("unknown override keeps the choice")
            << int(ThemeMode::dark) << false << QByteArray("x") << true;
    }

    void appearance() {
        QFETCH(int, mode);
        QFETCH(bool, platformDark);
        QFETCH(QByteArray, override);
        QFETCH(bool, expectDark);
        QPalette platform;
        platform.setColor(QPalette::Window,
                          platformDark ? QColor(0x20, 0x20, 0x20) : QColor(0xEF, 0xEF, 0xEF));
        const Appearance system = Theme::systemAppearance(platform, override);
        const Appearance used = Theme::resolve(static_cast<ThemeMode>(mode), system, override);
        QCOMPARE(used, expectDark ? Appearance::dark : Appearance::light);
        // The palette of an appearance reads back as that appearance.
        QCOMPARE(Theme::appearanceOf(Theme::palette(used)), used);
    }

    // A control's outline must be told from the window around it: 3:1, in both appearances.
    void controlOutlinesStandOut_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("control");
        for (const bool dark : {false, true}) {
            const char* theme = dark ? "dark" : "light";
            for (const char* control : {"check box", "text field", "drop-down"}) {
                QTest::addRow("%s %s", control, theme) << dark << QString::fromLatin1(control);
            }
        }
    }

    void controlOutlinesStandOut() {
        QFETCH(bool, dark);
        QFETCH(QString, control);
        Theme::apply(dark ? Appearance::dark : Appearance::light);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* check = new QCheckBox(QStringLiteral("Error"));
        auto* field = new QLineEdit;
        auto* dropDown = new QComboBox;
        dropDown->addItem(QStringLiteral("Development"));
        layout->addWidget(check);
        layout->addWidget(field);
        layout->addWidget(dropDown);
        window.resize(240, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grab().toImage();
        const QColor background = window.palette().color(QPalette::Window);
        QRect frame;
        if (control == QLatin1String("check box")) {
            QStyleOptionButton option;
            option.initFrom(check);
            frame = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
            frame.translate(check->pos());
        } else if (control == QLatin1String("text field")) {
            frame = field->geometry();
        } else {
            frame = dropDown->geometry();
        }
        const double ratio = edgeContrast(image, frame, background);
        QVERIFY2(ratio >= 3.0,
                 qPrintable(QStringLiteral("%1 outline contrast %2:1").arg(control).arg(ratio)));
    }

    void themeModeNames() {
        for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
            QCOMPARE(themeModeFromName(themeModeName(mode)), std::optional<ThemeMode>(mode));
        }
        QCOMPARE(themeModeFromName("blue"), std::optional<ThemeMode>());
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
        QVERIFY(QFontInfo(fonts.code.font).fixedPitch());
        QCOMPARE(QFontInfo(fonts.code.font).family(), QStringLiteral("JetBrains Mono"));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_views_theme.moc"
