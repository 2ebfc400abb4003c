/*
 * Builds a new page for a destination on each call, owned by parent; openingSessions goes to the
 * sessions page only.
 */
#include "views/navigation/main_navigation_page.h"

#include "views/health/health_viewer.h"
#include "views/logs/log_viewer.h"

#include <QWidget>

namespace corvane {

QWidget* createMainNavigationPage(MainNavigation page, AppState& state, QWidget* parent,
                                  std::shared_ptr<SessionLogPrefetch> openingSessions) {
    switch (page) {
    case MainNavigation::sessions:
        return new LogViewer(state, std::move(openingSessions), parent);
    case MainNavigation::health:
        return new HealthViewer(state, parent);
    case MainNavigation::database:
        break;
    }
    // Reached for a value outside the enum too, so the caller never gets null.
    return new QWidget(parent);
}

} // namespace corvane
