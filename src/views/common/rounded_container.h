#pragma once

#include <QMargins>
#include <QWidget>

namespace corvane {

// The child in a rounded card: the theme's card colour, a divider-coloured border, radius 4, and
// the given inner spacing between border and child.
class RoundedContainer : public QWidget {
    Q_OBJECT
public:
    RoundedContainer(QWidget* child, const QMargins& padding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane
