/*
 * Makes a row out of any child widget: a left press tints it, and the release starts the fade and,
 * if it lands inside the row, runs the action and then emits the signal. The animation drives
 * feedbackLevel_ from 1 to 0, and paintEvent() turns that level into the tint.
 */
#include "views/common/tappable_list_tile.h"

#include "theme/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace corvane {

TappableListTile::TappableListTile(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , onTap_(std::move(onTap))
    , feedback_(new QVariantAnimation(this)) {
    auto* layout = new QVBoxLayout(this);
    // The free pixel at the bottom keeps the child off the divider.
    layout->setContentsMargins(0, 0, 0, 1);
    layout->addWidget(child);
    setCursor(Qt::PointingHandCursor);
    feedback_->setDuration(200);
    feedback_->setStartValue(1.0);
    feedback_->setEndValue(0.0);
    connect(feedback_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        feedbackLevel_ = value.toReal();
        update();
    });
}

void TappableListTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    // A fade still running from an earlier click would overwrite the full level set next.
    feedback_->stop();
    feedbackLevel_ = 1.0;
    update();
}

void TappableListTile::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    feedback_->start();
    if (rect().contains(event->position().toPoint())) {
        // The action may close the dialog this row lives in.
        QPointer<TappableListTile> self(this);
        if (onTap_) {
            onTap_();
        }
        if (self) {
            Q_EMIT tapped();
        }
    }
}

void TappableListTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (feedbackLevel_ > 0.0) {
        QColor overlay = palette().color(QPalette::WindowText);
        // Full press gives an opacity of 0.08, half faded 0.04.
        overlay.setAlphaF(0.08 * feedbackLevel_);
        p.fillRect(rect(), overlay);
    }
    p.setPen(Theme::divider(palette()));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace corvane
