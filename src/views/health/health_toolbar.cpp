#include "views/health/health_toolbar.h"

#include "business/app_state.h"
#include "business/health_state.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace corvane {
namespace {

constexpr int kSpanButtonWidth = 100;
constexpr int kMenuWidth = 114;
constexpr int kMenuItemHeight = 24;
constexpr int kDropDownSize = 18;

} // namespace

HealthToolbar::HealthToolbar(AppState& state, HealthState& health, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , refresh_(new QToolButton)
    , span_(new QPushButton)
    , spanName_(new PlainLabel)
    , dropDown_(new PlainLabel) {
    setAccessibleName(QStringLiteral("Health toolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);

    refresh_->setAutoRaise(true);
    refresh_->setIconSize(QSize(18, 18));
    refresh_->setAccessibleName(QStringLiteral("Refresh"));
    refresh_->setToolTip(QStringLiteral("Refresh"));
    connect(refresh_, &QToolButton::clicked, &health, &HealthState::refresh);
    row->addWidget(refresh_);
    row->addStretch(1);

    // The span's name, space, then the drop-down indicator, in a button of fixed width.
    span_->setFixedWidth(kSpanButtonWidth);
    span_->setAutoDefault(false);
    span_->setFlat(true);
    auto* inside = new QHBoxLayout(span_);
    inside->setContentsMargins(6, 0, 0, 0);
    inside->setSpacing(0);
    spanName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropDown_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropDown_->setFixedSize(kDropDownSize, kDropDownSize);
    inside->addWidget(spanName_);
    inside->addStretch(1);
    inside->addWidget(dropDown_);
    connect(span_, &QPushButton::clicked, this, &HealthToolbar::openSpanMenu);
    row->addWidget(span_);

    connect(&state_.healthDateRangeProvider, &CellBase::changed, this, &HealthToolbar::showSpan);
    showSpan();
    restyle();
}

void HealthToolbar::showSpan() {
    const QString name = QString::fromStdString(state_.healthDateRangeProvider.get().name);
    spanName_->setText(name);
    span_->setAccessibleName(QStringLiteral("Span: ") + name);
}

void HealthToolbar::openSpanMenu() {
    if (menu_ == nullptr) {
        menu_ = new QMenu(this);
        menu_->setFixedWidth(kMenuWidth);
        menu_->setAccessibleName(QStringLiteral("Spans"));
        // Items 24 high.
        menu_->setStyleSheet(
            QStringLiteral("QMenu::item { min-height: %1px; padding: 0 8px; }").arg(kMenuItemHeight));
        for (const HealthDateRange& range : HealthDateRange::presets()) {
            QAction* item = menu_->addAction(QString::fromStdString(range.name));
            connect(item, &QAction::triggered, this,
                    [this, range] { state_.healthDateRangeProvider.set(range); });
        }
    }
    // 8 left of the button and 4 below it; popup() does not block, unlike exec().
    menu_->popup(span_->mapToGlobal(QPoint(-8, span_->height() + 4)));
}

void HealthToolbar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void HealthToolbar::restyle() {
    const QColor ink = palette().color(QPalette::ButtonText);
    refresh_->setIcon(Icons::icon(Icons::Kind::refresh, ink, 18));
    dropDown_->setPixmap(Icons::pixmap(Icons::Kind::dropDown, ink, kDropDownSize));
}

} // namespace corvane
