/*
 * Holds the state the views share as observable cells and ties it to the stored preferences and
 * the server connection. The constructor connects the starting project, then restores each stored
 * choice before attaching the handler that writes it back. A later change of project reloads the
 * per-project choices and, through the connection cell, runs connectProject() again. A
 * configuration that fails to load yields no connection, and its project leaves the list in a
 * later turn of the event loop.
 */
#include "business/app_state.h"

#include "business/preferences.h"
#include "business/protocol_info_loader.h"

#include <QTimer>

#include <iostream>
#include <utility>

namespace corvane {

namespace {

// A coroutine of its own, so that the catalogue's lambda can return a finished task without
// becoming a coroutine that reads its captures from the lambda object.
QCoro::Task<ProtocolInfo> emptyProtocolInfo() {
    co_return ProtocolInfo::empty();
}

} // namespace

// Members are initialised in the header's declaration order: projectProvider and
// projectListProvider must read from startup before initialProjectList_ and initialProject_ move
// its contents out. connectProject() already runs while projectConfigProvider is constructed, so
// its immediate part may use only members declared ahead of that cell.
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
        // A null connection leaves the notices standing; otherwise the recomputation that follows
        // a removal could wipe the reason before it is read.
        if (projectConfigProvider.get()) {
            dismissProjectRemovals();
        }
    });
    rememberChoices();
    rememberEditor();
}

void AppState::rememberEditor() {
    editorProvider.set(prefs_.editorChoice());
    connect(&editorProvider, &CellBase::changed, this,
            [this] { prefs_.setEditorChoice(editorProvider.get()); });
    // Shared by start-up and every project change. Without a project the prefix becomes empty, so
    // the previous project's mapping does not linger.
    const auto restore = [this] {
        const ProjectPtr& project = projectProvider.get();
        serverPathPrefixProvider.set(
            project ? prefs_.serverPathPrefix(QString::fromStdString(project->path)).toStdString()
                    : std::string());
    };
    restore();
    connect(&projectProvider, &CellBase::changed, this, restore);
    connect(&serverPathPrefixProvider, &CellBase::changed, this, [this] {
        if (const ProjectPtr& project = projectProvider.get()) {
            prefs_.setServerPathPrefix(QString::fromStdString(project->path),
                                       QString::fromStdString(serverPathPrefixProvider.get()));
        }
    });
}

void AppState::rememberChoices() {
    if (const std::optional<QString> name = prefs_.themeMode()) {
        // An absent or unknown stored name leaves the cell at its default, ThemeMode::system.
        if (const std::optional<ThemeMode> mode = themeModeFromName(name->toStdString())) {
            themeModeProvider.set(*mode);
        }
    }
    connect(&themeModeProvider, &CellBase::changed, this, [this] {
        prefs_.setThemeMode(QString::fromLatin1(themeModeName(themeModeProvider.get()).data()));
    });

    if (const std::optional<QString> span = prefs_.healthSpan()) {
        for (const HealthDateRange& preset : HealthDateRange::presets()) {
            // Presets are stored by name; a name that matches none of them leaves the default
            // span, the last hour.
            if (QString::fromStdString(preset.name) == *span) {
                healthDateRangeProvider.set(preset);
            }
        }
    }
    connect(&healthDateRangeProvider, &CellBase::changed, this, [this] {
        // Only a preset is kept: a zoomed range is of the moment it was chosen.
        if (!healthDateRangeProvider.get().isCustom()) {
            prefs_.setHealthSpan(QString::fromStdString(healthDateRangeProvider.get().name));
        }
    });

    restoreFilterChoices();
    connect(&projectProvider, &CellBase::changed, this, &AppState::restoreFilterChoices);
    connect(&sessionLogFilter, &SessionLogFilterState::choicesChanged, this, [this] {
        if (const ProjectPtr& project = projectProvider.get()) {
            prefs_.setSessionFilterChoices(
                QString::fromStdString(project->path),
                {sessionLogFilter.open(), sessionLogFilter.slow(), sessionLogFilter.error()});
        }
    });
    connect(&sessionFollowProvider, &CellBase::changed, this, [this] {
        if (const ProjectPtr& project = projectProvider.get()) {
            prefs_.setSessionFollow(QString::fromStdString(project->path), sessionFollowProvider.get());
        }
    });
    connect(&healthAutoRefreshProvider, &CellBase::changed, this, [this] {
        if (const ProjectPtr& project = projectProvider.get()) {
            prefs_.setHealthAutoRefresh(QString::fromStdString(project->path),
                                        healthAutoRefreshProvider.get());
        }
    });
}

void AppState::restoreFilterChoices() {
    // A project never filtered before keeps the choices in effect, as before they were remembered.
    const ProjectPtr& project = projectProvider.get();
    if (!project) {
        return;
    }
    // Follow and Auto-refresh are set on every project change, whereas the filter choices below
    // change only if this project has stored ones. With no project, all of them stay as they were.
    sessionFollowProvider.set(prefs_.sessionFollow(QString::fromStdString(project->path)));
    healthAutoRefreshProvider.set(prefs_.healthAutoRefresh(QString::fromStdString(project->path)));
    if (const auto choices = prefs_.sessionFilterChoices(QString::fromStdString(project->path))) {
        sessionLogFilter.setOpenSlowError(choices->open, choices->slow, choices->error);
    }
}

std::shared_ptr<ConfigHandler> AppState::connectProject() {
    const ProjectPtr project = projectProvider.get();
    if (!project) {
        return nullptr;
    }
    // Declared outside the try block because the exception ends with its handler: the message is
    // copied here for the deferred step, along with the run mode that failed.
    ProjectRemoval removal;
    try {
        return std::make_shared<ConfigHandler>(project->directory, runModeProvider.get(),
                                               readProcessEnvironment(), callTimeouts_);
    } catch (const std::exception& failure) {
        std::cout << "Failed to load project: " << project->path << '\n' << failure.what() << std::endl;
        removal = ProjectRemoval{project->name, failure.what(), runModeProvider.get()};
    }
    // Not while views are being built: after the next frame.
    QTimer::singleShot(0, this, [this, project, removal] {
        // During construction projectRemovalsProvider does not exist yet when the first connection
        // fails, which is another reason to defer. The captured pointer names the project that
        // failed, even if another has been selected meanwhile. With this object as the timer's
        // context, the step is dropped if the state is destroyed first.
        projectListProvider.removeProject(project);
        std::vector<ProjectRemoval> removals = projectRemovalsProvider.get();
        removals.push_back(removal);
        projectRemovalsProvider.set(std::move(removals));
    });
    return nullptr;
}

void AppState::setCallTimeouts(CallTimeouts timeouts) {
    // Stored before recomputing, since connectProject() reads the member when it builds the new
    // handler.
    callTimeouts_ = timeouts;
    projectConfigProvider.recompute();
}

bool AppState::reconnectIfChanged() {
    const std::shared_ptr<ConfigHandler> config = projectConfigProvider.get();
    if (!config || !config->filesChanged()) {
        return false;
    }
    // The rebuild can itself fail: connectProject() then returns null and schedules the project's
    // removal, yet the caller still gets true.
    projectConfigProvider.recompute();
    return true;
}

std::string AppState::projectRoot() const {
    if (const std::shared_ptr<ConfigHandler>& config = projectConfigProvider.get()) {
        return config->projectRoot();
    }
    const ProjectPtr& project = projectProvider.get();
    return project ? project->directory : std::string();
}

AsyncCell<ProtocolInfo>& AppState::protocolInfoProvider() {
    if (!protocolInfoProvider_) {
        protocolInfoProvider_ = std::make_unique<AsyncCell<ProtocolInfo>>(
            [this]() -> QCoro::Task<ProtocolInfo> {
                // Read anew on each run, so a refetch uses the current connection and not the one
                // present when the cell was created.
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

LogSettingsActivity& AppState::logSettingsActivity() {
    if (!logSettingsActivity_) {
        // main() calls this right after constructing the state, to set the clock. The member is
        // declared last and so destroyed first, while the cells it can reach through the reference
        // still exist.
        logSettingsActivity_ = std::make_unique<LogSettingsActivity>(*this);
    }
    return *logSettingsActivity_;
}

} // namespace corvane
