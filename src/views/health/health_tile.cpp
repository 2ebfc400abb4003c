/*
 * Builds one server's card in a single pass, in the constructor: a header, one or two rows of
 * paired charts, then the cursor the charts share. Nothing here refreshes a tile afterwards, so
 * new data needs a new tile. What the user does on a chart leaves through the tile's own signals,
 * so an owner connects to the tile and not to its charts.
 */
#include "views/health/health_tile.h"

#include "extensions/health_data.h"
#include "extensions/health_summary.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/charts/chart_cursor.h"
#include "views/charts/time_chart.h"
#include "views/common/elided_text.h"
#include "views/common/plain_label.h"
#include "views/health/connection_info_chart.h"
#include "views/health/health_metric_chart.h"
#include "views/health/health_metric_summary.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {
namespace {

constexpr int kMargin = 8;
constexpr int kRowHeight = 150;

// Equal stretch gives both charts half the width. The row has no parent yet: the caller must add
// it to a layout, which takes it over and makes the charts children of the tile.
QHBoxLayout* chartRow(QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget* chart : {left, right}) {
        chart->setFixedHeight(kRowHeight);
        row->addWidget(chart, 1);
    }
    return row;
}

} // namespace

HealthTile::HealthTile(const HealthData& data, const std::string& serverId, QWidget* parent)
    : QWidget(parent)
    , serverId_(QString::fromStdString(serverId))
    , active_(data.verdictSource().isActive(serverId)) {
    auto* column = new QVBoxLayout(this);
    // The card's margin, then its padding.
    column->setContentsMargins(2 * kMargin, 2 * kMargin, 2 * kMargin, 2 * kMargin);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 4, 8, 16);
    header->setSpacing(8);
    // A long id is cut with an ellipsis rather than widening the tile.
    auto* title = new ElidedText(QStringLiteral("Server `") + serverId_ + QStringLiteral("`"));
    title->setMaxLines(1);
    title->setFont(Theme::titleMedium(font()));
    header->addWidget(title, 1);
    QString state;
    if (active_) {
        // Not const, so that the checks can be moved into the summary.
        HealthVerdict verdict = healthVerdict(data, serverId);
        summary_ = new HealthMetricSummary(std::move(verdict.checks), verdict.performedAt);
        header->addWidget(summary_, 0, Qt::AlignRight | Qt::AlignVCenter);
        state = QStringLiteral("active, ") + summary_->text();
    } else {
        auto* terminated = new PlainLabel(QStringLiteral("Terminated"));
        header->addWidget(terminated, 0, Qt::AlignRight | Qt::AlignVCenter);
        state = QStringLiteral("terminated");
    }
    column->addLayout(header);
    setAccessibleName(QStringLiteral("Server ") + serverId_ + QStringLiteral(", ") + state);

    // Picked once and handed to the charts by value, from a default-constructed palette rather
    // than the tile's own.
    const QColor blue = DesktopColors::of(Theme::appearanceOf(QPalette())).accent.base;
    connections_ = new ConnectionInfoChart(data, serverId);
    database_ = new HealthMetricChart(data, serverId, HealthMetricChart::database(blue));
    column->addLayout(chartRow(connections_, database_));
    // Both charts are made or neither, so cpu_ and memory_ are null together.
    if (data.hasCpuAndMemoryDataForServer(serverId)) {
        cpu_ = new HealthMetricChart(data, serverId, HealthMetricChart::cpu(blue));
        memory_ = new HealthMetricChart(data, serverId, HealthMetricChart::memory(blue));
        column->addSpacing(8);
        column->addLayout(chartRow(cpu_, memory_));
    }
    // Hovering one chart shows the same moment on all of them.
    cursor_ = new ChartCursor(this);
    // Has to come after the rows are in the column: charts() searches the tile's children, and a
    // chart added later would get neither the cursor nor these connections.
    for (TimeChart* chart : charts()) {
        chart->setSharedCursor(cursor_);
        connect(chart, &TimeChart::rangeSelected, this, &HealthTile::rangeSelected);
        connect(chart, &TimeChart::zoomOutRequested, this, &HealthTile::zoomOutRequested);
        connect(chart, &TimeChart::fullRangeRequested, this, &HealthTile::fullRangeRequested);
    }
    if (!active_) {
        // The effect covers the tile with all its children, so the charts need no dimmed state of
        // their own.
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.5);
        setGraphicsEffect(dim);
    }
}

QList<TimeChart*> HealthTile::charts() const {
    // Depth first in the order they were added, which is the order they are read in.
    return findChildren<TimeChart*>();
}

void HealthTile::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::divider(palette()), 1));
    p.setBrush(Theme::surface(palette()));
    // A pen 1 wide is centred on its path, so the half pixel makes it fill whole pixels: in a tile
    // 400 wide the edges run at 8.5 and 391.5 and colour columns 8 and 391.
    p.drawRoundedRect(QRectF(rect()).adjusted(kMargin + 0.5, kMargin + 0.5, -kMargin - 0.5, -kMargin - 0.5),
                      8, 8);
}

} // namespace corvane
