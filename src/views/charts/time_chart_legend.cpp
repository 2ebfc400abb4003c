/*
 * Paints a chart's legend from the same timeChartLegendLayout() call, on the same labels and
 * current font, that sizeHint() measures with, so the swatches and texts fit the size the widget
 * asks for.
 */
#include "views/charts/time_chart_legend.h"

#include "views/charts/time_chart_geometry.h"

#include <QPainter>

#include <cmath>

namespace corvane {

TimeChartLegend::TimeChartLegend(QStringList labels, std::vector<QColor> colors, QWidget* parent)
    : QWidget(parent)
    , labels_(std::move(labels))
    , colors_(std::move(colors)) {
    setAccessibleName(labels_.join(QStringLiteral(", ")));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TimeChartLegend::sizeHint() const {
    const QSizeF size = timeChartLegendLayout(labels_, QFontMetricsF(font())).size;
    // Rounded up, since cutting off the fraction would clip the content: 120.2 wide becomes 121.
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

void TimeChartLegend::paintEvent(QPaintEvent* /*event*/) {
    const TimeChartLegendLayout layout = timeChartLegendLayout(labels_, QFontMetricsF(font()));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Stops at the shorter of the two lists, so a label without a colour keeps its text but gets
    // no swatch.
    for (std::size_t i = 0; i < layout.swatches.size() && i < colors_.size(); ++i) {
        p.setBrush(colors_[i]);
        p.drawRoundedRect(layout.swatches[i], 2, 2);
    }
    p.setPen(palette().color(QPalette::WindowText));
    for (qsizetype i = 0; i < labels_.size(); ++i) {
        p.drawText(layout.labels[static_cast<std::size_t>(i)], Qt::AlignLeft | Qt::AlignVCenter, labels_[i]);
    }
}

} // namespace corvane
