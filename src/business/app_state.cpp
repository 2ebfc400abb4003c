#include "business/app_state.h"

#include <QTimer>

#include <iostream>

namespace corvane {

AppState::AppState(Preferences& prefs, StartupState startup, PlatformHelpers* platformHelpers,
                   QObject* parent)
    : QObject(parent)
    , projectProvider(startup.initialProject)
    , projectListProvider(startup.initialProjectList, projectProvider, prefs)
    , projectConfigProvider([this] { return connectProject(); }, {&projectProvider, &runModeProvider})
    , prefs_(prefs)
    , platformHelpers_(platformHelpers)
    , initialProjectList_(std::move(startup.initialProjectList))
    , initialProject_(std::move(startup.initialProject))
    , shouldShowProjectManager_(startup.shouldShowProjectManager) {}

std::shared_ptr<ConfigHandler> AppState::connectProject() {
    const ProjectPtr project = projectProvider.get();
    if (!project) {
        return nullptr;
    }
    try {
        return std::make_shared<ConfigHandler>(project->path, runModeProvider.get(),
                                               readProcessEnvironment());
    } catch (const std::exception& failure) {
        std::cout << "Failed to load project: " << project->path << '\n' << failure.what() << std::endl;
    }
    // Not while views are being built: after the next frame.
    QTimer::singleShot(0, this, [this, project] { projectListProvider.removeProject(project); });
    return nullptr;
}

} // namespace corvane
