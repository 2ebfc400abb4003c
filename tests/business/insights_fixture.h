#pragma once

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"

#include "support/loopback_server.h"
#include "support/project_folder.h"

#include <QTemporaryDir>

#include <memory>
#include <sstream>

// A server project folder whose development configuration points at the test server, preferences that
// select it, and the application state started from them. Without a server there is no project.
struct InsightsAppFixture {
    QTemporaryDir dir;
    corvane::Preferences prefs{dir.path() + "/prefs.ini"};
    std::unique_ptr<corvane::AppState> app;

    explicit InsightsAppFixture(const test_support::LoopbackServer* server) {
        if (server != nullptr) {
            const QString path = test_support::writeProjectFolder(
                dir.path(), "shop_server",
                test_support::ProjectFolder::named("shop_server", {"development"}, server->port())
                    .with("passwords.yaml", "shared:\n  serviceSecret: test-secret\n"));
            prefs.setProjects({path});
            prefs.setCurrentProjectPath(path);
        }
        std::ostringstream startupOutput;
        app = std::make_unique<corvane::AppState>(
            prefs, corvane::loadStartupState(prefs, {}, startupOutput, dir.path().toStdString()), nullptr);
    }
};
