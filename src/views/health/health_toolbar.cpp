/*
 * Turns clicks into changes of shared state and mirrors that state back into the buttons. The span
 * and the Auto-refresh switch live in cells of the app state: a menu item or the dialog only sets
 * the cell, and the cell's change signal then updates the button, so a change made elsewhere shows
 * up the same way. Back, Forward and Zoom out go to the range history, whose own signal decides
 * which of them are enabled. The app state and the history are held by reference and must outlive
 * the toolbar.
 */
#include "views/health/health_toolbar.h"

#include "business/app_state.h"
#include "business/health_range_history.h"
#include "business/health_state.h"
#include "views/common/flat_button.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/health/health_range_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace corvane {
namespace {

constexpr int kSpanButtonWidth = 100;
constexpr int kMenuWidth = 114;
constexpr int kMenuItemHeight = 24;
constexpr int kDropDownSize = 18;

} // namespace

// The buttons and labels are created without a parent; the layouts they are added to give them
// one, which then deletes them. The health state is needed only for the Refresh connection, so no
// reference to it is kept.
HealthToolbar::HealthToolbar(AppState& state, HealthState& health, HealthRangeHistory& history,
                             QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , history_(history)
    , refresh_(new QToolButton)
    , back_(new QToolButton)
    , forward_(new QToolButton)
    , zoomOut_(new QToolButton)
    , autoRefresh_(new QToolButton)
    , span_(new FlatButton)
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
    // Buttons line up in the order of the calls, so the call made after the stretch lands on the
    // right. The keys only go into the tooltip, as in "Back (Alt+Left)"; no shortcut is registered
    // here.
    const auto textButton = [row](QToolButton* button, const QString& text, const QString& keys) {
        button->setAutoRaise(true);
        button->setText(text);
        button->setAccessibleName(text);
        button->setToolTip(keys.isEmpty() ? text : text + QStringLiteral(" (") + keys + QLatin1Char(')'));
        row->addWidget(button);
    };
    textButton(back_, QStringLiteral("Back"), QStringLiteral("Alt+Left"));
    textButton(forward_, QStringLiteral("Forward"), QStringLiteral("Alt+Right"));
    textButton(zoomOut_, QStringLiteral("Zoom out"), QString());
    connect(back_, &QToolButton::clicked, &history_, &HealthRangeHistory::back);
    connect(forward_, &QToolButton::clicked, &history_, &HealthRangeHistory::forward);
    connect(zoomOut_, &QToolButton::clicked, &history_, &HealthRangeHistory::zoomOut);
    connect(&history_, &HealthRangeHistory::changed, this, &HealthToolbar::showHistory);
    row->addStretch(1);
    // A switch: its checked state is the cell's, whichever way it is changed (click, Space, a
    // screen reader's Toggle).
    textButton(autoRefresh_, QStringLiteral("Auto-refresh"), QString());
    autoRefresh_->setCheckable(true);
    // Set before toggled is connected, so that taking over the cell's value does not write it
    // back.
    autoRefresh_->setChecked(state_.healthAutoRefreshProvider.get());
    connect(autoRefresh_, &QToolButton::toggled, this,
            [this](bool on) { state_.healthAutoRefreshProvider.set(on); });
    // This does not loop with the connection above: setChecked() emits toggled only when the state
    // really changes, so the round trip ends once button and cell agree.
    connect(&state_.healthAutoRefreshProvider, &CellBase::changed, this,
            [this] { autoRefresh_->setChecked(state_.healthAutoRefreshProvider.get()); });

    // The span's name, space, then the drop-down indicator, in a button of fixed width.
    span_->setFixedWidth(kSpanButtonWidth);
    auto* inside = new QHBoxLayout(span_);
    inside->setContentsMargins(6, 0, 0, 0);
    inside->setSpacing(0);
    // The labels lie on top of the button and would otherwise be what the mouse hits; this lets
    // the press through to the button.
    spanName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropDown_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropDown_->setFixedSize(kDropDownSize, kDropDownSize);
    inside->addWidget(spanName_);
    inside->addStretch(1);
    inside->addWidget(dropDown_);
    connect(span_, &QPushButton::clicked, this, &HealthToolbar::openSpanMenu);
    row->addWidget(span_);

    connect(&state_.healthDateRangeProvider, &CellBase::changed, this, &HealthToolbar::showSpan);
    // The signals report changes only, so the first state is filled in by hand. showSpan() also
    // replaces the plain Auto-refresh tooltip set above.
    showSpan();
    showHistory();
    restyle();
}

void HealthToolbar::showSpan() {
    const QString name = QString::fromStdString(state_.healthDateRangeProvider.get().name);
    spanName_->setText(name);
    span_->setAccessibleName(QStringLiteral("Span: ") + name);
    // 100 wide for the presets; a custom range's times need more.
    const int needed = 6 + spanName_->fontMetrics().horizontalAdvance(name) + 8 + kDropDownSize + 4;
    span_->setFixedWidth(std::max(kSpanButtonWidth, needed));
    const int step = state_.healthDateRangeProvider.get().granularity;
    // Only the wording is chosen here: a granularity of 1 reads as 30 s, 60 as every hour, and
    // 1440 or more as every day.
    autoRefresh_->setToolTip(step <= 1     ? QStringLiteral("Refresh every 30 s")
                             : step < 1440 ? QStringLiteral("Refresh every hour")
                                           : QStringLiteral("Refresh every day"));
}

void HealthToolbar::showHistory() {
    back_->setEnabled(history_.canGoBack());
    forward_->setEnabled(history_.canGoForward());
    zoomOut_->setEnabled(history_.canZoomOut());
    // The menu's item does not exist until the menu is first opened.
    if (zoomOutItem_ != nullptr) {
        zoomOutItem_->setEnabled(history_.canZoomOut());
    }
}

QWidget* HealthToolbar::customRangeDialog() const {
    // The pointer clears itself when the dialog is deleted. Deletion comes a little after closing,
    // so the visibility check covers the time between.
    return dialog_ && dialog_->isVisible() ? dialog_.data() : nullptr;
}

void HealthToolbar::openCustomRange() {
    if (customRangeDialog() != nullptr) {
        return;
    }
    // The fields start from the range in use, resolved to a definite start and end as of now.
    const HealthSpan shown = state_.healthDateRangeProvider.get().spanAt(DateTime::now());
    auto* dialog = new HealthRangeDialog(shown.start, shown.end, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With the toolbar as context, the connection goes away if the toolbar is destroyed before the
    // dialog.
    connect(dialog, &HealthRangeDialog::rangeChosen, this, [this](DateTime start, DateTime end) {
        state_.healthDateRangeProvider.set(HealthDateRange::custom(start, end));
    });
    dialog_ = dialog;
    // Returns at once, so the result can only arrive through rangeChosen; cancelling leaves the
    // cell untouched.
    dialog->open();
}

void HealthToolbar::openSpanMenu() {
    // Built once and then reused, so menu_ stays set after the menu closes.
    if (menu_ == nullptr) {
        menu_ = new QMenu(this);
        // 114 wide, or as wide as "Custom range…" needs in the style at hand.
        menu_->setMinimumWidth(kMenuWidth);
        menu_->setAccessibleName(QStringLiteral("Spans"));
        // Items 24 high.
        menu_->setStyleSheet(
            QStringLiteral("QMenu::item { min-height: %1px; padding: 0 8px; }").arg(kMenuItemHeight));
        for (const HealthDateRange& range : HealthDateRange::presets()) {
            QAction* item = menu_->addAction(QString::fromStdString(range.name));
            // The range is captured by copy, because the slot runs long after the loop variable is
            // gone.
            connect(item, &QAction::triggered, this,
                    [this, range] { state_.healthDateRangeProvider.set(range); });
        }
        menu_->addSeparator();
        zoomOutItem_ = menu_->addAction(QStringLiteral("Zoom out"));
        connect(zoomOutItem_, &QAction::triggered, &history_, &HealthRangeHistory::zoomOut);
        QAction* custom = menu_->addAction(QStringLiteral("Custom range\u2026"));
        connect(custom, &QAction::triggered, this, &HealthToolbar::openCustomRange);
        // Gives the new Zoom out item its enabled state, which earlier history changes could not
        // reach.
        showHistory();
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

// The icons are drawn in a fixed ink, so they have to be made again whenever the palette changes.
void HealthToolbar::restyle() {
    const QColor ink = palette().color(QPalette::ButtonText);
    refresh_->setIcon(Icons::icon(Icons::Kind::refresh, ink, 18));
    dropDown_->setPixmap(Icons::pixmap(Icons::Kind::dropDown, ink, kDropDownSize));
}

} // namespace corvane
