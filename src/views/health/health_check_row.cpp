/*
 * Builds the row for one health reading: the constructor formats the texts, lays out icon, label
 * and value, and fixes the passed or failed state for the row's lifetime. Only colours change
 * later, when a palette change leads changeEvent to restyle(). paintEvent draws just the divider,
 * as the child widgets paint themselves.
 */
#include "views/health/health_check_row.h"

#include "extensions/health_check_name.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/elided_text.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace corvane {
namespace {

constexpr int kIconSize = 18;

} // namespace

HealthCheckRow::HealthCheckRow(const ServerHealthMetric& metric, QWidget* parent)
    : QWidget(parent)
    , healthy_(metric.isHealthy)
    , icon_(new PlainLabel)
    , label_(new ElidedText(QString::fromStdString(formatHealthCheckName(metric.name))))
    , value_(new ElidedText(QString::fromStdString(formatHealthCheckValue(metric.name, metric.value)))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(4);
    icon_->setFixedSize(kIconSize, kIconSize);
    icon_->setAccessibleName(healthy_ ? QStringLiteral("Passed") : QStringLiteral("Failed"));
    row->addWidget(icon_);
    label_->setMaxLines(1);
    // The label gets all the width that is left. In a row 284 wide that is 284 - 18 - 64 - 2 * 4 =
    // 194 pixels.
    row->addWidget(label_, 1);
    value_->setMaxLines(1);
    value_->setAlignment(Qt::AlignRight);
    // Wide enough for "10000 ms" and "100.0 %".
    value_->setFixedWidth(64);
    row->addWidget(value_);
    // Joined from the parts, so the icon's accessible name and both texts must be set before this
    // point.
    setAccessibleName(icon_->accessibleName() + QStringLiteral(", ") + labelText() + QStringLiteral(", ") +
                      valueText());
    restyle();
}

QString HealthCheckRow::labelText() const {
    return label_->text();
}

QString HealthCheckRow::valueText() const {
    return value_->text();
}

// Worked out from the state and the palette, not read back from value_, so the choice of colour
// must match restyle().
QColor HealthCheckRow::valueColor() const {
    return healthy_ ? palette().color(QPalette::WindowText) : DesktopColors::of(*this).red.text;
}

void HealthCheckRow::restyle() {
    const DesktopColors& colors = DesktopColors::of(*this);
    // The colour is drawn into the pixmap, so a new palette needs a new pixmap.
    icon_->setPixmap(healthy_ ? Icons::pixmap(Icons::Kind::check, colors.green.text, kIconSize)
                              : Icons::pixmap(Icons::Kind::failure, colors.red.text, kIconSize));
    // A failed check's reading is what the user looks for first.
    value_->setColor(healthy_ ? QColor() : colors.red.text);
}

void HealthCheckRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void HealthCheckRow::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), Theme::divider(palette()));
}

} // namespace corvane
