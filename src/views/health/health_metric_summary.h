#pragma once

#include "extensions/server_health_metrics.h"

#include <QPointer>

#include <QWidget>
#include <optional>

class QLabel;

namespace corvane {

// The verdict over a server's latest health checks ("Passed 3 / 3 health checks" in green, or
// "Failed 1 / 3 health checks" in red). Resting the pointer on it shows, below it, a panel with one
// row per check and the local time the checks were performed.
class HealthMetricSummary : public QWidget {
    Q_OBJECT
public:
    // performedAt: when the readings were taken, shown in local time (none without readings).
    explicit HealthMetricSummary(MetricSeries metrics, std::optional<DateTime> performedAt = std::nullopt,
                                 QWidget* parent = nullptr);
    ~HealthMetricSummary() override;

    QString text() const;
    QString performedAtText() const { return performedAt_; }
    bool allPassed() const { return allPassed_; }

    // The panel (made on first use); shown while the pointer rests on the summary.
    QWidget* tooltipPanel();
    void showTooltip();
    void hideTooltip();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    MetricSeries metrics_;
    bool allPassed_;
    QString performedAt_;
    QLabel* icon_;
    QLabel* text_;
    QPointer<QWidget> panel_;
};

} // namespace corvane
