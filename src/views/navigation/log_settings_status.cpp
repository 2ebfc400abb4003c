/*
 * Turns the state of the log settings activity into a countdown button and an outcome label. The
 * connected notices and the tick timer lead to showCountdown or showOutcome, which read the state
 * afresh, so the order in which notices arrive does not matter. The menu only calls the activity;
 * the display follows with the next notice.
 */
#include "views/navigation/log_settings_status.h"

#include "business/app_state.h"
#include "business/log_settings_reverts.h"
#include "theme/desktop_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace corvane {

namespace {

// 60 min of 60 s of 1000 ms: the hour named in the menu's "Extend by 1 Hour".
constexpr qint64 kExtendMs = 3'600'000;
// The countdown says minutes: every 15 s keeps it within a quarter of one.
constexpr int kTickMs = 15'000;

} // namespace

LogSettingsStatus::LogSettingsStatus(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , countdown_(new QToolButton)
    , outcome_(new QLabel)
    , tick_(new QTimer(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    countdown_->setAutoRaise(true);
    countdown_->setPopupMode(QToolButton::InstantPopup);
    countdown_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(countdown_);
    // The pending revert is looked up at the click, not when the menu is built: after a switch of
    // project the action applies to the current one, and it does nothing once no revert is
    // pending.
    const auto onCurrent = [this](auto act) {
        return [this, act] {
            if (const auto revert = state_.logSettingsActivity().currentPendingRevert()) {
                act(state_.logSettingsActivity(), *revert);
            }
        };
    };
    connect(menu->addAction(QStringLiteral("Revert Now")), &QAction::triggered, this,
            onCurrent([](LogSettingsActivity& a, const Preferences::LogSettingsRevert& r) {
                a.revertNow(r.projectPath, r.runMode);
            }));
    connect(menu->addAction(QStringLiteral("Extend by 1 Hour")), &QAction::triggered, this,
            onCurrent([](LogSettingsActivity& a, const Preferences::LogSettingsRevert& r) {
                a.extend(r.projectPath, r.runMode, kExtendMs);
            }));
    connect(menu->addAction(QStringLiteral("Keep for Good")), &QAction::triggered, this,
            onCurrent([](LogSettingsActivity& a, const Preferences::LogSettingsRevert& r) {
                a.keepForGood(r.projectPath, r.runMode);
            }));
    countdown_->setMenu(menu);
    outcome_->setTextFormat(Qt::PlainText);
    // The row gives both widgets their parent. This has to come before the first setVisible(true)
    // below, which would open a parentless widget as a window of its own.
    row->addWidget(countdown_);
    row->addWidget(outcome_);

    LogSettingsActivity& activity = state_.logSettingsActivity();
    connect(&activity.latestOutcomeProvider, &CellBase::changed, this, &LogSettingsStatus::showOutcome);
    connect(&activity.pendingRevertsProvider, &CellBase::changed, this, &LogSettingsStatus::showCountdown);
    connect(&activity, &LogSettingsActivity::checked, this, &LogSettingsStatus::showCountdown);
    connect(&state_.projectProvider, &CellBase::changed, this, &LogSettingsStatus::showCountdown);
    connect(&state_.runModeProvider, &CellBase::changed, this, &LogSettingsStatus::showCountdown);
    tick_->setInterval(kTickMs);
    connect(tick_, &QTimer::timeout, this, &LogSettingsStatus::showCountdown);
    showOutcome();
    showCountdown();
}

void LogSettingsStatus::changeEvent(QEvent* event) {
    // The red of a failure is a fixed colour taken from the theme, so it is picked again when the
    // palette changes. The flag stops a change made during showOutcome from starting it again.
    if (event->type() == QEvent::PaletteChange && !recolouring_) {
        showOutcome();
    }
    QWidget::changeEvent(event);
}

void LogSettingsStatus::showCountdown() {
    LogSettingsActivity& activity = state_.logSettingsActivity();
    const std::optional<Preferences::LogSettingsRevert> revert = activity.currentPendingRevert();
    countdown_->setVisible(revert.has_value());
    if (!revert) {
        tick_->stop();
        return;
    }
    const QString text = revertCountdown(*revert, activity.now());
    // Room after the text for the menu arrow, which Fusion draws inside the text's box.
    countdown_->setText(text + QStringLiteral("   "));
    // Without the padding added for the arrow.
    countdown_->setAccessibleName(text);
    countdown_->setToolTip(QStringLiteral("Revert now, extend or keep this temporary change"));
    // Starting a running timer would begin its 15 s again, so frequent notices could keep putting
    // off the tick.
    if (!tick_->isActive()) {
        tick_->start();
    }
}

void LogSettingsStatus::showOutcome() {
    const LogSettingsActivity::Outcome& outcome = state_.logSettingsActivity().latestOutcomeProvider.get();
    const QString text = QString::fromStdString(outcome.text);
    outcome_->setText(text);
    outcome_->setAccessibleName(text);
    outcome_->setVisible(!text.isEmpty());
    // A failure in red; otherwise the inherited colours, so that a theme change reaches the label.
    const bool wasRecolouring = recolouring_;
    // The earlier value is put back at the end, so a nested call does not clear the flag of the
    // outer one.
    recolouring_ = true;
    if (outcome.ok || text.isEmpty()) {
        // A default palette sets no colours of its own, so the label inherits again after an
        // earlier failure.
        outcome_->setPalette(QPalette());
    } else {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, DesktopColors::of(*this).red.text);
        outcome_->setPalette(p);
    }
    recolouring_ = wasRecolouring;
}

} // namespace corvane
