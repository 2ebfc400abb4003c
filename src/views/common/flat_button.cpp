/*
 * Extends a flat push button with Enter as a press and a focus ring painted over the base drawing.
 */
#include "views/common/flat_button.h"

#include "theme/desktop_colors.h"

#include <QKeyEvent>
#include <QPainter>

namespace corvane {

FlatButton::FlatButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setFlat(true);
    setAutoDefault(false);
}

void FlatButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that is accepted too; combinations with Ctrl, Shift
    // or Alt go to the base class.
    if (enter && (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void FlatButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(DesktopColors::of(*this).accent.text, 1.5));
    p.setBrush(Qt::NoBrush);
    // Inset by half the 1.5 pen width, so the stroke is not clipped at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
}

} // namespace corvane
