#include "views/charts/time_chart.h"

#include "extensions/date_format.h"
#include "extensions/date_util.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/charts/chart_cursor.h"
#include "views/charts/time_chart_legend.h"

#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvane {
namespace {

QFont smaller(const QFont& base, qreal by) {
    QFont font = base;
    font.setPointSizeF(std::max(6.0, base.pointSizeF() - by));
    return font;
}

// The popup's shadow reaches this far around its box.
constexpr int kShadow = 4;

} // namespace

// The value of the hovered step: its text centred on the canvas colour with a divider-coloured
// border, corner radius 4 and a soft shadow below. It takes no input, so the chart under it keeps
// receiving the pointer.
class TimeChart::ValuePopup : public QWidget {
public:
    explicit ValuePopup(QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    QString text;

    // box in global coordinates; the window adds room for the shadow.
    void place(const QRectF& box) {
        box_ = box.toAlignedRect();
        setGeometry(box_.adjusted(-kShadow, -kShadow, kShadow, kShadow + 2));
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF inner = QRectF(kShadow, kShadow, box_.width(), box_.height());
        p.setPen(Qt::NoPen);
        // A few widening translucent layers stand in for a blur of 4, offset 2 down.
        for (int i = kShadow; i >= 1; --i) {
            p.setBrush(QColor(0, 0, 0, 64 / (i + 1)));
            p.drawRoundedRect(inner.translated(0, 2).adjusted(-i, -i, i, i), 4 + i, 4 + i);
        }
        p.setPen(QPen(Theme::divider(palette()), 1));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(inner.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner.adjusted(4, 4, -4, -4), Qt::AlignCenter, text);
    }

private:
    QRect box_;
};

TimeChart::TimeChart(Content content, TimeChartLegend* legend, QWidget* parent)
    : QWidget(parent)
    , content_(std::move(content))
    , legend_(legend)
    , ownCursor_(new ChartCursor(this)) {
    setMouseTracking(true);
    setSharedCursor(ownCursor_);
    setMinimumHeight(48 + 16 + 8);
    if (legend_ != nullptr) {
        legend_->setParent(this);
    }
    scaleText_ = formatValue(content_.maxValue);
    setAccessibleName(content_.title);
    setAccessibleDescription(describe());
    restyle();
}

TimeChart::~TimeChart() {
    delete popup_.data();
}

QString TimeChart::formatValue(double value) const {
    return QString::fromStdString(
        formatChartValue(value, content_.valueMultiplier, content_.valueSuffix.toStdString()));
}

void TimeChart::setSharedCursor(ChartCursor* cursor) {
    if (cursor_) {
        disconnect(cursor_, nullptr, this, nullptr);
    }
    cursor_ = cursor != nullptr ? cursor : ownCursor_;
    connect(cursor_, &ChartCursor::changed, this, &TimeChart::followCursor);
    followCursor();
}

QWidget* TimeChart::valuePopup() const {
    return popup_ && popup_->isVisible() ? popup_.data() : nullptr;
}

QString TimeChart::valuePopupText() const {
    return valuePopup() != nullptr ? popup_->text : QString();
}

QString TimeChart::describe() const {
    static const DateFormat minutes("yyyy-MM-dd HH:mm");
    QString text = QString::fromStdString(minutes.format(content_.span.start.toUtc())) +
                   QStringLiteral(" to ") +
                   QString::fromStdString(minutes.format(content_.span.end.toUtc())) + QStringLiteral(" UTC");
    // The newest step of the span that has values.
    auto it = content_.data.lower_bound(content_.span.end);
    if (it != content_.data.begin()) {
        --it;
        if (it->first >= content_.span.start) {
            double sum = 0;
            for (double v : it->second) {
                sum += v;
            }
            return text + QStringLiteral(", latest value ") + formatValue(sum);
        }
    }
    return text + QStringLiteral(", no values");
}

void TimeChart::restyle() {
    const QPalette& pal = palette();
    const bool dark = Theme::appearanceOf(pal) == Appearance::dark;
    seriesBrushes_.clear();
    for (const QColor& color : content_.colors) {
        seriesBrushes_.emplace_back(color);
    }
    topLinePen_ = QPen(dark ? QColor(0xFF212121) : QColor(0xFFBDBDBD), 0);
    const QColor frame = dark ? QColor(0xFF616161) : QColor(0xFF9E9E9E);
    baseLineBrush_ = QBrush(frame);
    tickPen_ = QPen(frame, 1.5);
    tickPen_.setCapStyle(Qt::FlatCap);
    textPen_ = QPen(pal.color(QPalette::WindowText));
    labelPen_ = QPen(Theme::mutedText(pal));
    markerBrush_ = QBrush(Theme::divider(pal));
    QColor band = DesktopColors::of(Theme::appearanceOf(pal)).accent.base;
    selectionPen_ = QPen(band, 1);
    band.setAlpha(56);
    selectionBrush_ = QBrush(band);
    titleFont_ = Theme::titleSmall(font());
    scaleFont_ = smaller(font(), 1);
    labelFont_ = smaller(font(), 1.5);
    if (legend_ != nullptr) {
        legend_->setFont(scaleFont_);
    }
    relayout();
}

void TimeChart::relayout() {
    box_ = timeChartBoxLayout(size());
    geometry_ = layoutTimeChart(content_.data, content_.span, content_.maxValue, box_.area.size(),
                                QFontMetricsF(labelFont_));
    if (legend_ != nullptr) {
        const QSize hint = legend_->sizeHint();
        legend_->setGeometry(static_cast<int>(box_.legendRight) - hint.width(),
                             static_cast<int>(box_.legendTop), hint.width(), hint.height());
    }
    updatePopup();
    update();
}

void TimeChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TimeChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void TimeChart::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (event->button() == Qt::LeftButton && box_.area.contains(pos)) {
        dragFrom_ = pos.x() - box_.area.left();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TimeChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragFrom_) {
        const std::optional<TimeChartSelection> chosen = selection_;
        dragFrom_.reset();
        selection_.reset();
        update();
        if (chosen) {
            const TimeChartSpan& span = content_.span;
            Q_EMIT rangeSelected(
                addMinutes(span.start, static_cast<std::int64_t>(chosen->first) * span.granularity),
                addMinutes(span.start, static_cast<std::int64_t>(chosen->last + 1) * span.granularity));
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TimeChart::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
        const double x = event->position().x() - box_.area.left();
        if (selection_ || std::abs(x - *dragFrom_) >= kTimeChartDragThreshold) {
            const auto n = static_cast<std::size_t>(
                chartStepCount(content_.span.start, content_.span.end, content_.span.granularity));
            selection_ = timeChartSelection(*dragFrom_, x, geometry_.stepSize, n, box_.area.height());
            update();
        }
    }
    hoverAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void TimeChart::leaveEvent(QEvent* event) {
    clearHover();
    QWidget::leaveEvent(event);
}

void TimeChart::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    updatePopup();
}

void TimeChart::wheelEvent(QWheelEvent* event) {
    // The page scrolls under the pointer: the read-out of a popup standing in its own window would
    // stay behind, so it goes until the pointer moves again.
    clearHover();
    QWidget::wheelEvent(event);
}

void TimeChart::hideEvent(QHideEvent* event) {
    if (popup_) {
        popup_->hide();
    }
    QWidget::hideEvent(event);
}

void TimeChart::hoverAt(QPointF pos) {
    const bool inArea = pos.y() >= box_.area.top() && pos.y() < box_.area.bottom() && pos.x() >= 0;
    if (!inArea) {
        if (pointerInArea_) {
            clearHover();
        }
        return;
    }
    if (!pointerInArea_) {
        pointerInArea_ = true;
        update();
    }
    // Positions are taken afresh on every move, as the hover read-out is defined over them.
    const TimeChartSteps steps = chartPositions(content_.data, content_.span.start, content_.span.end,
                                                content_.span.granularity, box_.area.width());
    const std::optional<std::size_t> index =
        hoveredStepIndex(pos.x() - box_.area.left(), steps.stepSize, steps.positions.size());
    if (!index || (hovered_ && *hovered_ == steps.positions[*index])) {
        return;
    }
    // Through the cursor, so that every chart sharing it (this one too) shows the step.
    cursor_->setTime(
        addMinutes(content_.span.start, static_cast<std::int64_t>(*index) * content_.span.granularity));
}

void TimeChart::clearHover() {
    pointerInArea_ = false;
    cursor_->setTime(std::nullopt);
}

void TimeChart::followCursor() {
    const std::optional<DateTime>& time = cursor_->time();
    const std::optional<std::size_t> index =
        time ? chartStepIndexOf(content_.span.start, content_.span.end, content_.span.granularity, *time)
             : std::nullopt;
    std::optional<TimeChartPosition> position;
    if (index) {
        // The same position the full walk gives, without walking the span.
        const auto n = static_cast<double>(
            chartStepCount(content_.span.start, content_.span.end, content_.span.granularity));
        const double stepSize = box_.area.width() / n;
        position = TimeChartPosition{stepSize / 2 + stepSize * static_cast<double>(*index), std::nullopt};
        if (auto it = content_.data.find(*time); it != content_.data.end()) {
            double sum = 0;
            for (double v : it->second) {
                sum += v;
            }
            position->value = sum;
        }
    }
    if (position == hovered_) {
        return;
    }
    hovered_ = position;
    hoveredTime_ = index ? time : std::nullopt;
    updatePopup();
    update();
}

void TimeChart::updatePopup() {
    if (!hovered_ || !hovered_->value || !hoveredTime_ || !isVisible()) {
        if (popup_) {
            popup_->hide();
        }
        return;
    }
    if (!popup_) {
        popup_ = new ValuePopup(this);
    }
    popup_->text = formatValue(*hovered_->value) + QStringLiteral(", ") +
                   timeChartStepSpanLabel(*hoveredTime_, content_.span.granularity);
    const QFontMetricsF metrics(popup_->font());
    const QSizeF textSize(metrics.horizontalAdvance(popup_->text), metrics.height());
    const QRectF box = timeChartPopupRect(hovered_->x, textSize).translated(box_.area.topLeft());
    popup_->place(box.translated(mapToGlobal(QPoint(0, 0))));
    popup_->show();
    popup_->raise();
    popup_->update();
}

void TimeChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QFontMetricsF titleMetrics(titleFont_);
    p.setPen(textPen_);
    p.setFont(titleFont_);
    p.drawText(box_.title + QPointF(0, titleMetrics.ascent()), content_.title);
    p.setFont(scaleFont_);
    p.drawText(box_.scaleLabel + QPointF(0, QFontMetricsF(scaleFont_).ascent()), scaleText_);

    p.translate(box_.area.topLeft());
    const TimeChartGeometry& g = geometry_;
    for (const TimeChartLayer layer : g.drawOrder) {
        switch (layer) {
        case TimeChartLayer::baseLine:
            p.fillRect(g.baseLine, baseLineBrush_);
            break;
        case TimeChartLayer::topLine:
            p.setPen(topLinePen_);
            p.drawLine(g.topLine);
            break;
        case TimeChartLayer::ticks:
            p.setPen(tickPen_);
            for (const TimeChartTick& tick : g.ticks) {
                p.drawLine(tick.line);
            }
            break;
        case TimeChartLayer::labels:
            p.setPen(labelPen_);
            p.setFont(labelFont_);
            for (const TimeChartTick& tick : g.ticks) {
                if (tick.labelShown) {
                    p.drawText(tick.labelRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tick.label);
                }
            }
            break;
        case TimeChartLayer::bars:
            for (const TimeChartBar& bar : g.bars) {
                if (static_cast<std::size_t>(bar.series) < seriesBrushes_.size()) {
                    p.fillRect(bar.rect, seriesBrushes_[static_cast<std::size_t>(bar.series)]);
                }
            }
            break;
        }
    }
    if (selection_) {
        p.fillRect(selection_->band, selectionBrush_);
        p.setPen(selectionPen_);
        p.drawLine(selection_->band.topLeft(), selection_->band.bottomLeft());
        p.drawLine(selection_->band.topRight(), selection_->band.bottomRight());
    }
    if (hovered_) {
        p.fillRect(timeChartMarkerRect(hovered_->x, box_.area.height()), markerBrush_);
    }
}

} // namespace corvane
