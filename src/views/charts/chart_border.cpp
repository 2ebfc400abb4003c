/*
 * Wraps a child widget in a layout whose margins keep it clear of the rounded frame painted behind
 * it.
 */
#include "views/charts/chart_border.h"

#include "theme/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

ChartBorder::ChartBorder(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(child_);
}

void ChartBorder::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::divider(palette()), 1));
    p.setBrush(palette().color(QPalette::Base));
    // The half-pixel inset centres the 1 wide pen on pixel centres, so the straight edges stay
    // sharp and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace corvane
