#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace corvane {

// The child as a list row with a divider along its bottom edge; a click anywhere on it calls the
// tap action, with a short press feedback.
class TappableListTile : public QWidget {
    Q_OBJECT
public:
    TappableListTile(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onTap_;
    QVariantAnimation* feedback_;
    qreal feedbackLevel_ = 0.0;
    bool pressed_ = false;
};

} // namespace corvane
