#pragma once

#include "theme/theme.h"

#include <QColor>

namespace corvane {

// One named colour: the base for fills, the shade for text and symbols on the window's background.
struct DesktopColor {
    QColor base;
    QColor text;
};

// The desktop colour set, per appearance.
class DesktopColors {
public:
    DesktopColor accent;
    DesktopColor red;
    DesktopColor orange;
    DesktopColor green;
    DesktopColor grey;

    static const DesktopColors& of(Appearance appearance);
    static const DesktopColors& of(const QWidget& widget);
};

} // namespace corvane
