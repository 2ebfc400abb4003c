#pragma once

#include "business/config_handler.h"
#include "business/log_settings_activity.h"
#include "business/main_navigation.h"
#include "business/project.h"
#include "business/project_list_state.h"
#include "business/session_log_filter_state.h"
#include "business/startup.h"
#include "extensions/editor_command.h"
#include "extensions/health_date_range.h"
#include "extensions/protocol_info.h"
#include "protocol/auth/user_info.h"
#include "state/async_cell.h"
#include "state/cell.h"
#include "state/computed_cell.h"
#include "theme/theme_mode.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace corvane {

class PlatformHelpers;
class Preferences;

// A project dropped from the list because its configuration failed to load for a run mode.
struct ProjectRemoval {
    std::string projectName;
    std::string failure;
    std::string runMode;
    bool operator==(const ProjectRemoval&) const = default;
};

// The application-wide state: one object created in main() and handed to views by pointer, so that
// every test can start from a fresh one. All cells live for the whole run.
class AppState : public QObject {
    Q_OBJECT
    // Ahead of the cells: the connection cell reads it while it is constructed.
    CallTimeouts callTimeouts_;

public:
    AppState(Preferences& prefs, StartupState startup, PlatformHelpers* platformHelpers,
             QObject* parent = nullptr);

    Preferences& preferences() { return prefs_; }
    PlatformHelpers* platformHelpers() const { return platformHelpers_; }
    const ProjectList& initialProjectList() const { return initialProjectList_; }
    const ProjectPtr& initialProject() const { return initialProject_; }

    // Read once by the home view, which then clears it: the project manager opens at most once.
    bool shouldShowProjectManager() const { return shouldShowProjectManager_; }
    void clearShouldShowProjectManager() { shouldShowProjectManager_ = false; }

    Cell<ProjectPtr> projectProvider;
    Cell<std::string> runModeProvider{"development"};
    Cell<ThemeMode> themeModeProvider{ThemeMode::system};
    Cell<MainNavigation> mainNavigationProvider{MainNavigation::sessions};
    // The signed-in account user, none while signed out: the root view copies the account session's
    // user here on every notice of the session and shows the sign-in page while it is none.
    Cell<std::shared_ptr<UserInfo>> userInfoProvider;
    // The consent choices of the sign-in form; they outlive a sign-out and the form.
    Cell<bool> acceptTermsProvider{false};
    Cell<bool> joinMailingListProvider{true};
    ProjectListState projectListProvider;
    // The connection to the current project's server in the current run mode, or none. A project whose
    // configuration fails is reported on standard output and removed after the next frame.
    ComputedCell<std::shared_ptr<ConfigHandler>> projectConfigProvider;
    // The projects removed since the last working connection, oldest first, so the window can say
    // why they left the list. Cleared when a project connects or the user dismisses the notice.
    Cell<std::vector<ProjectRemoval>> projectRemovalsProvider;
    void dismissProjectRemovals() { projectRemovalsProvider.set({}); }
    // The session filter bar's choices and the filter they make: kept when the sessions page is left.
    SessionLogFilterState sessionLogFilter;
    // The Follow switch of the sessions page (refetch every few seconds), remembered per project.
    Cell<bool> sessionFollowProvider{false};
    // The span of the health page.
    Cell<HealthDateRange> healthDateRangeProvider{HealthDateRange::lastHour()};
    // The editor that opens source links, kept in the preferences.
    Cell<EditorChoice> editorProvider;
    // The current project's path mapping: the server's path that stands for the project folder
    // ("/app/"), empty for none. Read from the preferences on each project change, kept there when set.
    Cell<std::string> serverPathPrefixProvider;
    // The health page's Auto-refresh switch, remembered per project.
    Cell<bool> healthAutoRefreshProvider{false};
    // The endpoint catalogue of the connected server: empty at once without a connection, fetched
    // again whenever the connection changes. Created on first use, so nothing is fetched before a view
    // needs it.
    AsyncCell<ProtocolInfo>& protocolInfoProvider();

    // The limits of every call to the server. Changing them builds the connection again.
    const CallTimeouts& callTimeouts() const { return callTimeouts_; }
    void setCallTimeouts(CallTimeouts timeouts);

    // The pages' refresh: when the project's configuration or password file was edited since the
    // connection was built, builds it again (a server restarted on another port is then reached on
    // its new address, and nothing of the old connection is reused). True when it did; the cells
    // watching the connection then fetch anew by themselves.
    bool reconnectIfChanged();

    // The directory the current project's files are read from and its source paths are shown
    // relative to: the connection's project root, else the current project's path, else empty.
    std::string projectRoot() const;

    // The log settings calls and temporary changes of the run: they outlive the dialog that started
    // them. Created on first use.
    LogSettingsActivity& logSettingsActivity();

private:
    std::shared_ptr<ConfigHandler> connectProject();
    // The health span and, per project, the session filter's Open / Slow / Error choices are read
    // from the preferences at start (and on each project change) and written back when they change.
    void rememberChoices();
    void restoreFilterChoices();
    void rememberEditor();

    Preferences& prefs_;
    PlatformHelpers* platformHelpers_;
    ProjectList initialProjectList_;
    ProjectPtr initialProject_;
    bool shouldShowProjectManager_;
    std::unique_ptr<AsyncCell<ProtocolInfo>> protocolInfoProvider_;
    std::unique_ptr<LogSettingsActivity> logSettingsActivity_;
};

} // namespace corvane
