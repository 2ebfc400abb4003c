#pragma once

#include "protocol/service/server_health_metric.h"

#include <QWidget>

class QLabel;

namespace corvane {

class ElidedText;

// One health check: passed or failed icon, its label cut with an ellipsis, and the reading in its
// chart's unit (red when the check failed), right-aligned in a narrow box; a divider line along the
// bottom.
class HealthCheckRow : public QWidget {
    Q_OBJECT
public:
    explicit HealthCheckRow(const ServerHealthMetric& metric, QWidget* parent = nullptr);

    QString labelText() const;
    QString valueText() const;
    QColor valueColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    bool healthy_;
    QLabel* icon_;
    ElidedText* label_;
    ElidedText* value_;
};

} // namespace corvane
