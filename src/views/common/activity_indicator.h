#pragma once

#include <QWidget>

class QVariantAnimation;

namespace corvane {

// The centred "loading" spinner of the pages. It animates only while visible, so a page left
// loading behind another one costs no CPU.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* spin_;
    qreal angle_ = 0;
};

} // namespace corvane
