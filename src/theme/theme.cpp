/*
 * Decides between the light and the dark appearance and supplies the palette, shared colours and
 * title fonts that go with it. An appearance comes from the override, the user's mode or the
 * system, and apply() puts its palette on the application. From then on the colour functions need
 * no stored state: each reads the appearance back from the palette it is given, so a widget with a
 * palette of its own gets colours to match that palette.
 */
#include "theme/theme.h"

#include "theme/corvane_style.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace corvane {
namespace {

QPalette makePalette(QColor window, QColor base, QColor alternateBase, QColor text, QColor button,
                     QColor disabledText, QColor light, QColor mid, QColor dark, QColor link) {
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternateBase);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, light);
    p.setColor(QPalette::Midlight, light);
    p.setColor(QPalette::Mid, mid);
    p.setColor(QPalette::Dark, dark);
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x35, 0x78, 0xF6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, link);
    // setColor without a group sets the role for every group, so the disabled colours must come
    // after the general ones or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, mid);
    return p;
}

} // namespace

// The override is compared exactly, so "Dark" or an empty value falls through to the palette.
Appearance Theme::systemAppearance(const QPalette& platformPalette, const QByteArray& override) {
    if (override == "light") {
        return Appearance::light;
    }
    if (override == "dark") {
        return Appearance::dark;
    }
    return appearanceOf(platformPalette);
}

Appearance Theme::resolve(ThemeMode mode, Appearance system, const QByteArray& override) {
    if (override == "light") {
        return Appearance::light;
    }
    if (override == "dark") {
        return Appearance::dark;
    }
    switch (mode) {
    case ThemeMode::light:
        return Appearance::light;
    case ThemeMode::dark:
        return Appearance::dark;
    case ThemeMode::system:
        break;
    }
    // Reached when the user's mode is system.
    return system;
}

QPalette Theme::palette(Appearance appearance) {
    if (appearance == Appearance::dark) {
        return makePalette(QColor(0x1E, 0x1E, 0x1E), QColor(0x26, 0x26, 0x26), QColor(0x2C, 0x2C, 0x2C),
                           QColor(0xE6, 0xE6, 0xE6), QColor(0x33, 0x33, 0x33), QColor(0x80, 0x80, 0x80),
                           QColor(0x4A, 0x4A, 0x4A), QColor(0x3A, 0x3A, 0x3A), QColor(0x14, 0x14, 0x14),
                           QColor(0x66, 0x99, 0xF8));
    }
    return makePalette(QColor(0xF5, 0xF5, 0xF5), Qt::white, QColor(0xF7, 0xF7, 0xF7),
                       QColor(0x1C, 0x1C, 0x1C), QColor(0xFB, 0xFB, 0xFB), QColor(0x9A, 0x9A, 0x9A),
                       Qt::white, QColor(0xC8, 0xC8, 0xC8), QColor(0xA0, 0xA0, 0xA0),
                       QColor(0x0B, 0x59, 0xED));
}

void Theme::apply(Appearance appearance) {
    // The style is installed once and kept across later changes of appearance, which replace just
    // the palette. QApplication takes ownership of the style.
    if (!qobject_cast<CorvaneStyle*>(QApplication::style())) {
        QApplication::setStyle(new CorvaneStyle);
    }
    QApplication::setPalette(palette(appearance));
    // Qt hands the change to child widgets itself but reaches windows only through their platform
    // window, which the offscreen platform does not always forward; tell them directly.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QEvent change(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

// Lightness runs from 0 to 255 and the middle is the dividing line: palette() gives windows of
// 0x1E (30, dark) and 0xF5 (245, light). A changed window colour must stay on its own side of 128,
// or the colours below would be picked for the wrong appearance.
Appearance Theme::appearanceOf(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

Appearance Theme::appearanceOf(const QWidget& widget) {
    return appearanceOf(widget.palette());
}

QColor Theme::surface(const QPalette& palette) {
    return appearanceOf(palette) == Appearance::dark ? QColor(0x27, 0x27, 0x27) : QColor(0xEC, 0xEC, 0xEC);
}

QColor Theme::divider(const QPalette& palette) {
    return appearanceOf(palette) == Appearance::dark ? QColor(0x40, 0x40, 0x40) : QColor(0xD6, 0xD6, 0xD6);
}

QColor Theme::card(const QPalette& palette) {
    return appearanceOf(palette) == Appearance::dark ? QColor(0x2A, 0x2A, 0x2A) : Qt::white;
}

QColor Theme::controlOutline(const QPalette& palette) {
    return appearanceOf(palette) == Appearance::dark ? QColor(0x8A, 0x8A, 0x8A) : QColor(0x76, 0x76, 0x76);
}

QColor Theme::mutedText(const QPalette& palette) {
    return appearanceOf(palette) == Appearance::dark ? QColor(0xA8, 0xA8, 0xA8) : QColor(0x6A, 0x6A, 0x6A);
}

// The size is relative, so titles follow the user's font: a base of 10 points gives 10.5. The base
// needs a size in points, since pointSizeF() is -1 for a font sized in pixels.
QFont Theme::titleSmall(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() + 0.5);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont Theme::titleMedium(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() + 2.5);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace corvane
