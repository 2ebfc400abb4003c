/*
 * Keeps a button's text, tooltip and accessible description in step with the pending revert, by
 * running one lambda at once and again on each signal that can change the answer.
 */
#include "views/dialogs/log_settings_button_mark.h"

#include "business/app_state.h"
#include "business/log_settings_reverts.h"
#include "views/common/plain_label.h"

#include <QPushButton>

namespace corvane {

void markLogSettingsButton(QPushButton* button, AppState& state) {
    // Kept by value, so the dot is added to the bare text each time and does not pile up.
    const QString plain = button->text();
    const auto show = [button, &state, plain] {
        LogSettingsActivity& activity = state.logSettingsActivity();
        const auto revert = activity.currentPendingRevert();
        button->setText(revert ? plain + QStringLiteral(" \u25CF") : plain);
        const QString said = revert ? revertCountdown(*revert, activity.now()) : QString();
        button->setToolTip(plainToolTip(said));
        // The name stays without the dot; the description carries the news.
        button->setAccessibleName(plain);
        button->setAccessibleDescription(said);
    };
    LogSettingsActivity& activity = state.logSettingsActivity();
    // The button is the context object, so these connections end with it.
    QObject::connect(&activity.pendingRevertsProvider, &CellBase::changed, button, show);
    QObject::connect(&activity, &LogSettingsActivity::checked, button, show);
    QObject::connect(&state.projectProvider, &CellBase::changed, button, show);
    QObject::connect(&state.runModeProvider, &CellBase::changed, button, show);
    show();
}

} // namespace corvane
