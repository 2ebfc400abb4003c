#pragma once

#include <QWidget>

namespace corvane {

// A 1-unit line in the theme's divider colour, across the width (horizontal) or the height.
class Divider : public QWidget {
    Q_OBJECT
public:
    explicit Divider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane
