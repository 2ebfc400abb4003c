#include "views/common/activity_indicator.h"

#include "theme/desktop_colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace corvane {

ActivityIndicator::ActivityIndicator(QWidget* parent)
    : QWidget(parent)
    , spin_(new QVariantAnimation(this)) {
    setAccessibleName(QStringLiteral("Loading"));
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toReal();
        update();
    });
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = 28;
    const QRectF arc(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
    p.setPen(QPen(DesktopColors::of(*this).accent.base, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(arc, int(-angle_ * 16), 270 * 16);
}

void ActivityIndicator::showEvent(QShowEvent* event) {
    spin_->start();
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent* event) {
    spin_->stop();
    QWidget::hideEvent(event);
}

} // namespace corvane
