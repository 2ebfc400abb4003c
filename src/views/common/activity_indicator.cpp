#include "views/common/activity_indicator.h"

#include "theme/desktop_colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace corvane {

ActivityIndicator::ActivityIndicator(QWidget* parent, std::chrono::milliseconds revealDelay)
    : QWidget(parent)
    , spin_(new QVariantAnimation(this)) {
    setAccessibleName(QStringLiteral("Loading"));
    reveal_.setSingleShot(true);
    reveal_.setInterval(revealDelay);
    connect(&reveal_, &QTimer::timeout, this, &ActivityIndicator::reveal);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toReal();
        update();
    });
}

bool ActivityIndicator::isAnimating() const {
    return spin_->state() == QAbstractAnimation::Running;
}

void ActivityIndicator::reveal() {
    revealed_ = true;
    spin_->start();
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    if (!revealed_) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = 28;
    const QRectF arc(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
    p.setPen(QPen(DesktopColors::of(*this).accent.base, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(arc, int(-angle_ * 16), 270 * 16);
}

void ActivityIndicator::showEvent(QShowEvent* event) {
    // Once it has been seen, a page shown again while still loading spins at once instead of
    // blanking for another delay.
    if (revealed_) {
        spin_->start();
    } else {
        reveal_.start();
    }
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent* event) {
    reveal_.stop();
    spin_->stop();
    QWidget::hideEvent(event);
}

} // namespace corvane
