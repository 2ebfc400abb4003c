#pragma once

#include "theme/theme_mode.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace corvane {

enum class Appearance { light, dark };

// The window's two appearances (Fusion with palettes of our own) and the few theme colours and text
// styles the views share.
class Theme {
public:
    // The operating system's appearance. CORVANE_THEME=light|dark (passed as override) wins, for
    // screenshots and tests; any other value is ignored. Otherwise it is inferred from the platform
    // palette taken before ours is applied, since Qt 6.4 reports no colour scheme.
    static Appearance systemAppearance(const QPalette& platformPalette, const QByteArray& override);

    // The appearance in use: CORVANE_THEME's value (override) wins, for screenshots and tests; then
    // the user's theme choice; then the system's.
    static Appearance resolve(ThemeMode mode, Appearance system, const QByteArray& override = {});

    static QPalette palette(Appearance appearance);

    // Fusion (with our control outlines) and the palette of the given appearance, for the whole
    // application.
    static void apply(Appearance appearance);

    static Appearance appearanceOf(const QPalette& palette);
    static Appearance appearanceOf(const QWidget& widget);

    // Background of side surfaces such as the navigation rail.
    static QColor surface(const QPalette& palette);
    static QColor divider(const QPalette& palette);
    static QColor card(const QPalette& palette);
    // The outline of controls (check boxes, text fields, drop-downs, buttons): at least 3:1 against
    // the window, the cards and the text fields' own background.
    static QColor controlOutline(const QPalette& palette);
    // Secondary text: paths, small print, locations that are not links.
    static QColor mutedText(const QPalette& palette);

    static QFont titleSmall(const QFont& base);
    static QFont titleMedium(const QFont& base);
};

} // namespace corvane
