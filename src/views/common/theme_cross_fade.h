#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace corvane {

// A theme switch that cross-fades: each visible window shows its old picture over the new one and
// fades it out, instead of flashing from one palette to the other.
class ThemeCrossFade : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;

    // Runs change (which applies the new palette) with every visible top-level window cross-fading
    // from how it looked before.
    static void run(const std::function<void()>& change);

    // The old picture's opacity, from 1 to 0.
    qreal opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeCrossFade(QWidget* window, QPixmap before);

    QPixmap before_;
    qreal opacity_ = 1.0;
    QVariantAnimation* animation_;
};

} // namespace corvane
