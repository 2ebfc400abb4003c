/*
 * Draws a separator line that is fixed to 1 across its direction and expands along it, with the
 * colour looked up from the palette at each paint.
 */
#include "views/common/divider.h"

#include "theme/theme.h"

#include <QPainter>

namespace corvane {

Divider::Divider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Theme::divider(palette()));
}

} // namespace corvane
