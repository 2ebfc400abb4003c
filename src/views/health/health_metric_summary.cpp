/*
 * Shows the verdict over a set of health checks and, while the pointer is over it, a floating
 * panel with the details. The constructor works out the verdict and the time text once. The panel
 * is built from the same metrics when first asked for, then hidden and shown again without being
 * rebuilt. enterEvent and leaveEvent drive it, and a palette change recolours both the summary and
 * an existing panel.
 */
#include "views/health/health_metric_summary.h"

#include "extensions/formatters.h"
#include "extensions/health_summary.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/health/health_check_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {
namespace {

constexpr int kIconSize = 18;

// The floating panel: the checks, then when they were performed, on the canvas colour.
class SummaryPanel : public QWidget {
public:
    SummaryPanel(const MetricSeries& metrics, const QString& performedAt, QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
        // Showing the panel must not take activation, and with it the keyboard focus, from the
        // window the user is working in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedWidth(300);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 8);
        column->setSpacing(0);
        for (const auto& metric : metrics) {
            // Each entry is dereferenced, so the series must not hold null pointers.
            column->addWidget(new HealthCheckRow(*metric));
        }
        column->addSpacing(6);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* caption = new PlainLabel(QStringLiteral("Health checks performed at:"));
        auto* time = new PlainLabel(performedAt);
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont small = font();
        // One point smaller than the panel's font, but at least 6: 10 becomes 9. A font sized in
        // pixels reports a point size of -1 and so also ends up at 6.
        small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
        caption->setFont(small);
        time->setFont(small);
        line->addWidget(caption);
        line->addStretch(1);
        line->addWidget(time);
        column->addLayout(line);
        setAccessibleName(QStringLiteral("Health checks"));
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        p.setPen(QPen(Theme::divider(palette()), 1));
        p.setBrush(palette().color(QPalette::Base));
        // A pen one pixel wide is centred on its path, so the half-pixel inset puts the border
        // exactly on the outermost pixels.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

HealthMetricSummary::HealthMetricSummary(MetricSeries metrics, std::optional<DateTime> performedAt,
                                         QWidget* parent)
    : QWidget(parent)
    , metrics_(std::move(metrics))
    , icon_(new PlainLabel)
    , text_(new PlainLabel) {
    // Reads the member, since the parameter has already been moved from.
    const HealthCheckSummary summary = summarizeHealthChecks(metrics_);
    allPassed_ = summary.allPassed();
    performedAt_ =
        performedAt ? QString::fromStdString(formatters::dateFormatMinutes().format(performedAt->toLocal()))
                    : QStringLiteral("\u2014");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    icon_->setFixedSize(kIconSize, kIconSize);
    row->addWidget(icon_);
    text_->setText(QString::fromStdString(summary.text()));
    row->addWidget(text_);
    setAccessibleName(text_->text());
    restyle();
}

HealthMetricSummary::~HealthMetricSummary() {
    // The panel's parent is the window, so it would outlive a summary that is removed alone. If
    // the window has already deleted the panel, the QPointer is null and the delete does nothing.
    delete panel_.data();
}

QString HealthMetricSummary::text() const {
    return text_->text();
}

QWidget* HealthMetricSummary::tooltipPanel() {
    if (!panel_) {
        // A window of its own so that it may stand over the tiles below; owned by the summary.
        panel_ = new SummaryPanel(metrics_, performedAt_, window());
        // A separate window does not inherit its parent's palette by default, so it is copied here
        // and again in changeEvent.
        panel_->setPalette(palette());
    }
    return panel_;
}

void HealthMetricSummary::showTooltip() {
    QWidget* panel = tooltipPanel();
    panel->adjustSize();
    // Lines up the right edges, 4 pixels below the summary. For a summary 180 wide and a panel 300
    // wide, x is -120, so the panel reaches out to the left.
    panel->move(mapToGlobal(QPoint(width() - panel->width(), height() + 4)));
    panel->show();
}

void HealthMetricSummary::hideTooltip() {
    if (panel_) {
        panel_->hide();
    }
}

void HealthMetricSummary::enterEvent(QEnterEvent* event) {
    showTooltip();
    QWidget::enterEvent(event);
}

void HealthMetricSummary::leaveEvent(QEvent* event) {
    hideTooltip();
    QWidget::leaveEvent(event);
}

void HealthMetricSummary::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
        if (panel_) {
            panel_->setPalette(palette());
        }
    }
    QWidget::changeEvent(event);
}

void HealthMetricSummary::restyle() {
    const DesktopColors& colors = DesktopColors::of(*this);
    icon_->setPixmap(allPassed_ ? Icons::pixmap(Icons::Kind::check, colors.green.text, kIconSize)
                                : Icons::pixmap(Icons::Kind::failure, colors.red.text, kIconSize));
    QPalette pal = text_->palette();
    // The normal colour comes from the summary's palette, because the label's own still holds the
    // colour set by the previous call.
    pal.setColor(QPalette::WindowText, allPassed_ ? palette().color(QPalette::WindowText) : colors.red.text);
    text_->setPalette(pal);
}

} // namespace corvane
