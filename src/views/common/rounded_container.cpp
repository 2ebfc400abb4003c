/*
 * Holds one child widget inside margins that leave room for a border, and paints the card and its
 * border behind it.
 */
#include "views/common/rounded_container.h"

#include "theme/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvane {
namespace {
constexpr int kBorder = 1;
}

RoundedContainer::RoundedContainer(QWidget* child, const QMargins& padding, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding + QMargins(kBorder, kBorder, kBorder, kBorder));
    layout->setSpacing(0);
    layout->addWidget(child);
}

void RoundedContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::divider(palette()), kBorder));
    p.setBrush(Theme::card(palette()));
    // A pen is centred on its path, so moving half a pixel inward keeps the 1-pixel border inside
    // the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace corvane
