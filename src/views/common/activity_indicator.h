#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

class QVariantAnimation;

namespace corvane {

// The centred "loading" spinner of the pages. It appears only once a load has taken longer than
// `kRevealDelay`: quicker loads never show it (no flicker) and never pay for its repaints, which
// would otherwise compete with the start-up's first frame. Until then it paints nothing and runs no
// animation, but it is there for screen readers from the start. It animates only while visible, so a
// page left loading behind another one costs no CPU.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRevealDelay{400};

    explicit ActivityIndicator(QWidget* parent = nullptr,
                               std::chrono::milliseconds revealDelay = kRevealDelay);

    QSize sizeHint() const override { return {48, 48}; }

    // Whether the delay has passed and the spinner is drawn.
    bool isRevealed() const { return revealed_; }
    // Whether the delay is still running (shown, not yet revealed).
    bool isRevealPending() const { return reveal_.isActive(); }
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reveal();

    QTimer reveal_;
    QVariantAnimation* spin_;
    qreal angle_ = 0;
    bool revealed_ = false;
};

// Calls `then` once the pages under `root` have what they were loading (no indicator under it is
// shown any more) or once `patience` has passed, whichever comes first; at once when nothing is
// loading. The start-up holds the main window back this way, so that a quick server's answer is in
// its first frame: painting a loading page first would only delay it, since the request needs the
// UI thread to leave and the paint keeps that thread busy. Nothing runs once `root` is gone.
void whenLoaded(QWidget& root, std::chrono::milliseconds patience, std::function<void()> then);

} // namespace corvane
