#pragma once

#include "theme/scroll_bar_pixmaps.h"

#include <QProxyStyle>

namespace corvane {

// Fusion with control outlines that stand out from the window in both appearances. Fusion derives
// its outline from the window colour (a shade darker), which on a dark window is darker still and
// all but invisible; the frames of check boxes, radio buttons, text fields, drop-downs and buttons
// are drawn again here in an outline colour of the theme. Scroll bars are drawn from images kept
// while they look the same (see ScrollBarPixmaps).
class CorvaneStyle : public QProxyStyle {
    Q_OBJECT
public:
    CorvaneStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    mutable ScrollBarPixmaps scrollBars_;
};

} // namespace corvane
