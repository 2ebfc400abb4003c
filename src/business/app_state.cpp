#include "business/app_state.h"

namespace corvane {

AppState::AppState(Preferences& prefs, StartupState startup, PlatformHelpers* platformHelpers,
                   QObject* parent)
    : QObject(parent)
    , projectProvider(startup.initialProject)
    , projectListProvider(startup.initialProjectList, projectProvider, prefs)
    , prefs_(prefs)
    , platformHelpers_(platformHelpers)
    , initialProjectList_(std::move(startup.initialProjectList))
    , initialProject_(std::move(startup.initialProject))
    , shouldShowProjectManager_(startup.shouldShowProjectManager) {}

} // namespace corvane
