#include "business/app_state.h"

#include "business/protocol_info_loader.h"

#include <QTimer>

#include <iostream>

namespace corvane {

namespace {

QCoro::Task<ProtocolInfo> emptyProtocolInfo() {
    co_return ProtocolInfo::empty();
}

} // namespace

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
    , shouldShowProjectManager_(startup.shouldShowProjectManager) {
    connect(&projectConfigProvider, &CellBase::changed, this, [this] {
        if (projectConfigProvider.get()) {
            dismissProjectRemovals();
        }
    });
}

std::shared_ptr<ConfigHandler> AppState::connectProject() {
    const ProjectPtr project = projectProvider.get();
    if (!project) {
        return nullptr;
    }
    ProjectRemoval removal;
    try {
        return std::make_shared<ConfigHandler>(project->path, runModeProvider.get(),
                                               readProcessEnvironment());
    } catch (const std::exception& failure) {
        std::cout << "Failed to load project: " << project->path << '\n' << failure.what() << std::endl;
        removal = ProjectRemoval{project->name, failure.what(), runModeProvider.get()};
    }
    // Not while views are being built: after the next frame.
    QTimer::singleShot(0, this, [this, project, removal] {
        projectListProvider.removeProject(project);
        std::vector<ProjectRemoval> removals = projectRemovalsProvider.get();
        removals.push_back(removal);
        projectRemovalsProvider.set(std::move(removals));
    });
    return nullptr;
}

std::string AppState::projectRoot() const {
    if (const std::shared_ptr<ConfigHandler>& config = projectConfigProvider.get()) {
        return config->projectRoot();
    }
    const ProjectPtr& project = projectProvider.get();
    return project ? project->path : std::string();
}

AsyncCell<ProtocolInfo>& AppState::protocolInfoProvider() {
    if (!protocolInfoProvider_) {
        protocolInfoProvider_ = std::make_unique<AsyncCell<ProtocolInfo>>(
            [this]() -> QCoro::Task<ProtocolInfo> {
                std::shared_ptr<ConfigHandler> config = projectConfigProvider.get();
                if (!config) {
                    return emptyProtocolInfo();
                }
                return loadProtocolInfo(std::move(config));
            },
            std::initializer_list<const CellBase*>{&projectConfigProvider});
    }
    return *protocolInfoProvider_;
}

} // namespace corvane
