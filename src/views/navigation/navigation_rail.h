#pragma once

#include "views/common/icons.h"

#include <QWidget>

class QButtonGroup;
class QVBoxLayout;

namespace corvane {

// The narrow column of main destinations at the window's left edge: an icon with its label below.
class NavigationRail : public QWidget {
    Q_OBJECT
public:
    explicit NavigationRail(QWidget* parent = nullptr);

    void addDestination(Icons::Kind icon, const QString& label);
    void setSelectedIndex(int index);

Q_SIGNALS:
    // The user chose the destination at this position.
    void destinationSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* group_;
    QVBoxLayout* column_;
};

} // namespace corvane
