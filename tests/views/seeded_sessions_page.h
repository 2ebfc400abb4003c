#pragma once

#include "business/session_log_state.h"
#include "views/logs/log_viewer.h"

#include "sample_server_process.h"
#include "view_test_support.h"

#include <QTemporaryDir>
#include <QUuid>

namespace views_test {

// A project folder written by a sample server started here with a fixed seed (the same sessions
// every run), plus the application state on it.
struct SeededProject {
    QTemporaryDir folder;
    QString secret = QUuid::createUuid().toString(QUuid::Id128);
    SampleServerProcess server{QStringList{"--port", "0", "--write-project", folder.path(),
                                           "--service-secret", secret, "--seed", "7"}};
    Fixture fixture;

    QString path() const { return folder.path() + "/shop_server"; }
    corvane::AppState& state() { return fixture.start({path()}, path()); }
};

// The sessions page has its first answer and shows it in a table.
inline bool loaded(corvane::LogViewer& page) {
    return page.sessionLogState().sessionLogProvider.get().hasData() && page.table();
}

} // namespace views_test
