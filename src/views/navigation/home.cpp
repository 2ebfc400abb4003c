#include "views/navigation/home.h"

#include "business/app_state.h"
#include "views/dialogs/project_manager_dialog.h"
#include "views/navigation/main_page.h"
#include "views/navigation/project_removal_notice.h"

#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

Home::Home(AppState& state, SessionManager* session, std::shared_ptr<SessionLogPrefetch> openingSessions,
           QWidget* parent)
    : QWidget(parent)
    , state_(state) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ProjectRemovalNotice(state_));
    layout->addWidget(new MainPage(state_, session, std::move(openingSessions)), 1);
}

void Home::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!state_.shouldShowProjectManager()) {
        return;
    }
    // Queued behind the paint of the first frame; the flag is checked again when it runs so that
    // two home views cannot both open the dialog.
    QTimer::singleShot(0, this, [this] {
        if (!state_.shouldShowProjectManager()) {
            return;
        }
        state_.clearShouldShowProjectManager();
        showProjectManagerDialog(state_, window());
    });
}

} // namespace corvane
