/*
 * Paints a loading spinner after a delay and lets other code wait until such spinners are gone.
 * Showing an indicator starts the reveal timer, whose timeout sets revealed_ and starts the
 * looping animation; each animation step stores an angle and asks for a repaint. Hiding stops both
 * but keeps revealed_. whenLoaded() gathers the indicators shown under a root and leaves them to a
 * LoadWatch, which lives as the root's child and calls back once.
 */
#include "views/common/activity_indicator.h"

#include "theme/desktop_colors.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <utility>
#include <vector>

namespace corvane {
namespace {

// Watches the indicators shown under a root until none is left or patience runs out.
class LoadWatch : public QObject {
public:
    LoadWatch(QWidget& root, std::vector<QPointer<ActivityIndicator>> shown,
              std::chrono::milliseconds patience, std::function<void()> then)
        : QObject(&root)
        , root_(root)
        , shown_(std::move(shown))
        , then_(std::move(then)) {
        for (const QPointer<ActivityIndicator>& indicator : shown_) {
            indicator->installEventFilter(this);
            // Queued: the widget is half destroyed while the signal runs.
            connect(indicator, &QObject::destroyed, this, &LoadWatch::check, Qt::QueuedConnection);
        }
        QTimer::singleShot(patience, this, &LoadWatch::finish);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // HideToParent arrives on an explicit hide even while the root is not on screen yet, when
        // no plain Hide event would. Queued, so the check runs after the hiding call is through.
        if (event->type() == QEvent::HideToParent) {
            QMetaObject::invokeMethod(this, &LoadWatch::check, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void check() {
        for (const QPointer<ActivityIndicator>& indicator : shown_) {
            // A destroyed indicator is a null pointer here and counts as done. isVisibleTo() does
            // not care whether the root itself is shown.
            if (indicator && indicator->isVisibleTo(&root_)) {
                return;
            }
        }
        finish();
    }

    void finish() {
        if (!then_) {
            return;
        }
        // Emptying then_ makes a later check or timeout return at once. The callback runs last and
        // from a local, so it may even delete the root, and this watch with it.
        const std::function<void()> then = std::exchange(then_, nullptr);
        deleteLater();
        then();
    }

    QWidget& root_;
    std::vector<QPointer<ActivityIndicator>> shown_;
    std::function<void()> then_;
};

} // namespace

void whenLoaded(QWidget& root, std::chrono::milliseconds patience, std::function<void()> then) {
    std::vector<QPointer<ActivityIndicator>> shown;
    for (ActivityIndicator* indicator : root.findChildren<ActivityIndicator*>()) {
        if (indicator->isVisibleTo(&root)) {
            shown.emplace_back(indicator);
        }
    }
    if (shown.empty()) {
        then();
        return;
    }
    new LoadWatch(root, std::move(shown), patience, std::move(then));
}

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
    // Angles count in sixteenths of a degree, counterclockwise from three o'clock, so the minus
    // turns the spinner clockwise: at angle_ 90 the arc starts at -1440, six o'clock, and spans
    // 4320, three quarters of a circle.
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
    // A page hidden before the reveal waits the full delay again when next shown.
    reveal_.stop();
    spin_->stop();
    QWidget::hideEvent(event);
}

} // namespace corvane
