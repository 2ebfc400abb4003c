#pragma once

#include "business/session_log_state.h"
#include "views/logs/log_viewer.h"

#include "sample_server_process.h"
#include "view_test_support.h"

#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace views_test {

// A project folder written by a sample server started here with a fixed seed (the same sessions
// every run), plus the application state on it. `extra` adds server options; the server can be
// stopped (`server.reset()`) and started again on its old port.
struct SeededProject {
    QTemporaryDir folder;
    QString secret = QUuid::createUuid().toString(QUuid::Id128);
    std::unique_ptr<SampleServerProcess> server;
    Fixture fixture;

    explicit SeededProject(QStringList extra = {}, int port = 0) { start(std::move(extra), port); }

    // Port 0 picks a free one; a given port brings the server back on its old address.
    void start(QStringList extra = {}, int port = 0) {
        server.reset();
        server = std::make_unique<SampleServerProcess>(
            QStringList{"--port", QString::number(port), "--write-project", folder.path(), "--service-secret",
                        secret, "--seed", "7"} +
            extra);
    }
    QString path() const { return folder.path() + "/shop_server"; }
    corvane::AppState& state() { return fixture.start({path()}, path()); }
};

// The sessions page has its first answer and shows it in a table.
inline bool loaded(corvane::LogViewer& page) {
    return page.sessionLogState().sessionLogProvider.get().hasData() && page.table();
}

} // namespace views_test
