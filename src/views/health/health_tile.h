#pragma once

#include "client/serialization/date_time.h"

#include <QWidget>

#include <string>

namespace corvane {

class ChartCursor;
class ConnectionInfoChart;
class HealthData;
class HealthMetricChart;
class HealthMetricSummary;
class TimeChart;

// One server of the cluster: its id with its latest health checks (or "Terminated"), its connections
// and database response time, and CPU and memory usage when it reports both. A server that stopped
// reporting is shown at half opacity.
class HealthTile : public QWidget {
    Q_OBJECT
public:
    HealthTile(const HealthData& data, const std::string& serverId, QWidget* parent = nullptr);

    const QString& serverId() const { return serverId_; }
    bool isActive() const { return active_; }
    // Null for a terminated server.
    HealthMetricSummary* summary() const { return summary_; }
    ConnectionInfoChart* connectionChart() const { return connections_; }
    HealthMetricChart* databaseChart() const { return database_; }
    // Null when the server lacks CPU or memory data.
    HealthMetricChart* cpuChart() const { return cpu_; }
    HealthMetricChart* memoryChart() const { return memory_; }
    // The hovered time all the tile's charts show.
    ChartCursor* chartCursor() const { return cursor_; }
    // Its charts in reading order (the Tab order): connections, database, CPU, memory.
    QList<TimeChart*> charts() const;

Q_SIGNALS:
    // A drag across one of the charts chose this range (UTC, end exclusive).
    void rangeSelected(corvane::DateTime start, corvane::DateTime end);
    // A chart's keys asked for a range twice as long, or for the full range the zoom started from.
    void zoomOutRequested();
    void fullRangeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString serverId_;
    bool active_;
    HealthMetricSummary* summary_ = nullptr;
    ConnectionInfoChart* connections_ = nullptr;
    HealthMetricChart* database_ = nullptr;
    HealthMetricChart* cpu_ = nullptr;
    HealthMetricChart* memory_ = nullptr;
    ChartCursor* cursor_ = nullptr;
};

} // namespace corvane
