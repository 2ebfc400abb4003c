/*
 * Checks how the application looks: whether light or dark is chosen, whether control outlines show
 * against the window, whether cached scroll bars match the style's own drawing, and which fonts
 * code is set in. A slot ending in _data fills a table, and Qt Test runs the slot of the same name
 * once per row, which reads its columns with QFETCH. The pixel tests render into images and
 * compare colours there. Theme::apply changes state shared by the whole application, so the tests
 * that draw apply their own appearance first.
 */
#include "theme/fonts.h"
#include "theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace corvane;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(QColor c) {
    // Undoes the sRGB curve, because the weights below hold for linear light. Channels run from 0
    // to 1, so white comes out at 1 and black at 0; alpha plays no part.
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour goes on top of the fraction, so the arguments may come in either order. Equal
// colours give 1, and black with white gives 1.05 / 0.05 = 21.
double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast against the background among the pixels of the frame's left edge: a few
// pixels inward from x on the middle row of rect (where no text or check mark is drawn).
double edgeContrast(const QImage& image, const QRect& rect, QColor background) {
    // 1 is the lowest ratio there is, so a frame that cannot be seen stays at 1 and fails a 3:1
    // check.
    double best = 1.0;
    const int y = rect.center().y();
    // Three columns are read so that a line drawn a pixel or two inside the rectangle is still
    // found. They index the image directly, so rect has to be in the image's coordinates and lie
    // inside it.
    for (int x = rect.left(); x < rect.left() + 3; ++x) {
        best = std::max(best, contrast(image.pixelColor(x, y), background));
    }
    return best;
}

// A scroll bar drawn by `style` into an image patterned beforehand, so that a pixel the bar leaves
// alone, or one it blends, shows; clipped to the bar, as its own paint is.
QImage drawnScrollBar(const QStyle& style, const QStyleOptionSlider& option, const QWidget& widget) {
    // QRect's bottom right is its last pixel, so a bar 15 by 300 at the origin gets an image 22 by
    // 305. That leaves 7 columns and 5 rows outside the bar.
    QImage image(option.rect.bottomRight().x() + 8, option.rect.bottomRight().y() + 6,
                 QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Neighbouring pixels differ in hue, so a drawing that is shifted or blended
            // differently changes the result, which a plain background could hide.
            image.setPixelColor(x, y, QColor::fromHsv((x * 7 + y * 13) % 360, 200, 120 + (x + y) % 100));
        }
    }
    QPainter painter(&image);
    painter.setClipRect(option.rect);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &widget);
    return image;
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The mode travels as an int and is cast back in appearance(). In most rows the inputs
    // disagree, so that the row shows which of them wins.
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
        // The platform is the opposite of the choice here and in the next row, so code that
        // followed the platform would fail both.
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
        // The override is given to both steps: the first turns the platform's window colour into
        // an appearance, the second weighs that against the chosen mode.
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
        // The layout makes each control a child of window, which deletes them when it goes out of
        // scope.
        layout->addWidget(check);
        layout->addWidget(field);
        layout->addWidget(dropDown);
        window.resize(240, 160);
        window.show();
        // Showing the window also runs the layout, so the positions read below are final by now.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grab().toImage();
        const QColor background = window.palette().color(QPalette::Window);
        QRect frame;
        if (control == QLatin1String("check box")) {
            QStyleOptionButton option;
            option.initFrom(check);
            // The indicator's rectangle is relative to the check box, and the image shows the
            // whole window, hence the shift by pos(). The other two controls are direct children
            // of the window, so their geometry() already fits the image.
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

    // A scroll bar kept as a pixmap shows the pixels the style draws, in every state it is drawn in.
    void scrollBarsAsTheStyleDrawsThem_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("active"); // the part pressed or under the pointer
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QPoint>("at"); // a bar's own paint draws it at its origin
        for (const bool dark : {false, true}) {
            const char* theme = dark ? "dark" : "light";
            QTest::addRow("vertical at the top, %s", theme)
                << dark << int(Qt::Vertical) << 0 << int(QStyle::SC_None) << false << true << QPoint();
            QTest::addRow("vertical halfway, handle hovered, %s", theme)
                << dark << int(Qt::Vertical) << 50 << int(QStyle::SC_ScrollBarSlider) << false << true
                << QPoint();
            QTest::addRow("vertical at the end, down arrow pressed, %s", theme)
                << dark << int(Qt::Vertical) << 100 << int(QStyle::SC_ScrollBarAddLine) << true << true
                << QPoint();
            QTest::addRow("horizontal, handle pressed, %s", theme)
                << dark << int(Qt::Horizontal) << 30 << int(QStyle::SC_ScrollBarSlider) << true << true
                << QPoint();
            QTest::addRow("horizontal, disabled, %s", theme)
                << dark << int(Qt::Horizontal) << 70 << int(QStyle::SC_None) << false << false << QPoint();
            QTest::addRow("vertical away from the origin, %s", theme)
                << dark << int(Qt::Vertical) << 20 << int(QStyle::SC_None) << false << true << QPoint(7, 5);
        }
    }

    void scrollBarsAsTheStyleDrawsThem() {
        QFETCH(bool, dark);
        QFETCH(int, orientation);
        QFETCH(int, value);
        QFETCH(int, active);
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        QFETCH(QPoint, at);
        Theme::apply(dark ? Appearance::dark : Appearance::light);
        QScrollBar bar(static_cast<Qt::Orientation>(orientation));
        bar.setRange(0, 100);
        bar.setPageStep(40);
        bar.setValue(value);
        bar.setEnabled(enabled);
        bar.resize(orientation == Qt::Vertical ? QSize(15, 300) : QSize(260, 15));
        // The option is filled by hand rather than by the bar's own paint, so that pressed and
        // hovered parts can be set without a real pointer. initFrom copies the rectangle, palette
        // and enabled state, so the bar must have its size and state first.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.rect.moveTo(at);
        option.subControls = QStyle::SC_All;
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        if (orientation == Qt::Horizontal) {
            option.state |= QStyle::State_Horizontal;
        }
        option.activeSubControls = static_cast<QStyle::SubControl>(active);
        // A pressed part is marked sunken and a part that is merely active is marked hovered. With
        // no active part and no press, neither flag is set.
        if (pressed) {
            option.state |= QStyle::State_Sunken;
        } else if (active != QStyle::SC_None) {
            option.state |= QStyle::State_MouseOver;
        }
        // The style is fetched after Theme::apply, so it is the one in force for this row. The
        // test needs it to be a proxy: its base style, called directly, gives the reference image
        // that the proxy's two drawings must equal pixel for pixel.
        QStyle* style = QApplication::style();
        const auto* proxy = qobject_cast<QProxyStyle*>(style);
        QVERIFY(proxy && proxy->baseStyle());
        const QImage expected = drawnScrollBar(*proxy->baseStyle(), option, bar);
        QCOMPARE(drawnScrollBar(*style, option, bar), expected); // drawn into its pixmap
        QCOMPARE(drawnScrollBar(*style, option, bar), expected); // from the pixmap kept
    }

    void themeModeNames() {
        for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
            // Each mode must survive the trip to its name and back, and a name that belongs to no
            // mode must give an empty optional instead of a default.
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
        // QFontInfo describes the font that was really matched, not the one asked for, so a
        // missing family that was silently replaced fails here.
        QVERIFY(QFontInfo(fonts.code.font).fixedPitch());
        QCOMPARE(QFontInfo(fonts.code.font).family(), QStringLiteral("JetBrains Mono"));
    }
};

// Creates the QApplication that widgets, styles and fonts need, then runs the slots. The moc file
// is included after the class because Q_OBJECT is used in a source file here.
QTEST_MAIN(TestTheme)
#include "tst_views_theme.moc"
