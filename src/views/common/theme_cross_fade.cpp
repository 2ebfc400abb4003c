#include "views/common/theme_cross_fade.h"

#include <QApplication>
#include <QPainter>
#include <QVariantAnimation>

#include <utility>
#include <vector>

namespace corvane {

void ThemeCrossFade::run(const std::function<void()>& change) {
    std::vector<std::pair<QWidget*, QPixmap>> before;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window's own overlay from a switch still fading is part of its picture, which is right.
        if (window->isVisible() && !window->size().isEmpty()) {
            before.emplace_back(window, window->grab());
        }
    }
    change();
    for (auto& [window, picture] : before) {
        auto* fade = new ThemeCrossFade(window, std::move(picture));
        fade->show();
    }
}

ThemeCrossFade::ThemeCrossFade(QWidget* window, QPixmap before)
    : QWidget(window)
    , before_(std::move(before))
    , animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("themeCrossFade"));
    // A picture only: clicks, keys and screen readers reach the window under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    setGeometry(window->rect());
    raise();
    animation_->setDuration(kDurationMs);
    animation_->setStartValue(1.0);
    animation_->setEndValue(0.0);
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        opacity_ = value.toReal();
        update();
    });
    connect(animation_, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animation_->start();
}

void ThemeCrossFade::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(opacity_);
    p.drawPixmap(rect(), before_);
}

} // namespace corvane
