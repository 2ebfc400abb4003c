#pragma once

#include <QWidget>

namespace corvane {

// The framed box every chart sits in: the child with padding 8 left, 4 top, 8 right and 8 bottom on
// the canvas colour, inside a divider-coloured border with corner radius 4. While the child has the
// keyboard, the frame is the style's focus ring.
class ChartBorder : public QWidget {
    Q_OBJECT
public:
    explicit ChartBorder(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
};

} // namespace corvane
