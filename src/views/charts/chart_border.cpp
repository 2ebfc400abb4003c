#include "views/charts/chart_border.h"

#include "theme/theme.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace corvane {

ChartBorder::ChartBorder(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(child_);
    child_->installEventFilter(this);
}

bool ChartBorder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == child_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void ChartBorder::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::divider(palette()), 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (child_->hasFocus()) {
        // The whole box is the chart's place: the ring goes round the frame, not round the bars.
        QStyleOptionFocusRect ring;
        ring.initFrom(child_);
        // A chart takes the keyboard only from the keyboard (Tab, F6), never from a click: its focus
        // is always the keyboard's, even when the window has seen no Tab press yet.
        ring.state |= QStyle::State_KeyboardFocusChange;
        ring.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, &p, this);
    }
}

} // namespace corvane
