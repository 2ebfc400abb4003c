#include "views/navigation/log_settings_status.h"

#include "business/app_state.h"
#include "theme/desktop_colors.h"

#include <QEvent>

namespace corvane {

LogSettingsStatus::LogSettingsStatus(AppState& state, QWidget* parent)
    : QLabel(parent)
    , state_(state) {
    setTextFormat(Qt::PlainText);
    connect(&state_.logSettingsActivity().latestOutcomeProvider, &CellBase::changed, this,
            &LogSettingsStatus::refresh);
    refresh();
}

void LogSettingsStatus::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && !recolouring_) {
        refresh();
    }
    QLabel::changeEvent(event);
}

void LogSettingsStatus::refresh() {
    const LogSettingsActivity::Outcome& outcome = state_.logSettingsActivity().latestOutcomeProvider.get();
    const QString text = QString::fromStdString(outcome.text);
    setText(text);
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    // A failure in red; otherwise the inherited colours, so that a theme change reaches the label.
    const bool wasRecolouring = recolouring_;
    recolouring_ = true;
    if (outcome.ok || text.isEmpty()) {
        setPalette(QPalette());
    } else {
        QPalette p = parentWidget() ? parentWidget()->palette() : QPalette();
        p.setColor(QPalette::WindowText, DesktopColors::of(*this).red.text);
        setPalette(p);
    }
    recolouring_ = wasRecolouring;
}

} // namespace corvane
