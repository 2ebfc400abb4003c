#pragma once

#include "views/exceptions/stack_trace_panel.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/navigation/corvane_gui_app.h"
#include "views/navigation/project_selector.h"

#include "account_test_support.h"
#include "seeded_sessions_page.h"

#include <memory>

// The signed-in window over the seeded sample-server project, as the keyboard and accessibility tests
// drive it.
namespace views_test {

using namespace corvane;

// The page's status bar (the window keeps one per main page).
inline ProjectSelector* statusBar(const QWidget& window) {
    for (ProjectSelector* bar : window.findChildren<ProjectSelector*>()) {
        if (bar->isVisible()) {
            return bar;
        }
    }
    return nullptr;
}

inline LogViewer* sessionsPage(const QWidget& window) {
    for (LogViewer* page : window.findChildren<LogViewer*>()) {
        if (page->isVisible()) {
            return page;
        }
    }
    return nullptr;
}

// A session the inspector shows every part of: log entries, queries and an error with its trace.
inline bool showsEverything(const SessionLogInfo& session) {
    return session.sessionLogEntry && session.sessionLogEntry->error && session.sessionLogEntry->stackTrace &&
           !session.logs.empty() && !session.queries.empty();
}

// A signed-in window over the seeded sample-server project, for the F6 and focus tests.
struct SeededWindow {
    SeededProject project;
    AppState* state = nullptr;
    std::unique_ptr<SignedInAccount> account;
    std::unique_ptr<CorvaneGuiApp> window;

    SeededWindow() {
        state = &project.state();
        account = std::make_unique<SignedInAccount>(project.fixture.dir.path() + "/prefs.ini");
        window =
            std::make_unique<CorvaneGuiApp>(*state, *account->session, *account->client, Appearance::light);
        window->resize(1300, 800);
        window->show();
    }
    ~SeededWindow() {
        window.reset();
        account.reset();
    }
    LogViewer* page() const { return sessionsPage(*window); }
    bool loaded() const { return page() && views_test::loaded(*page()); }
    // Walks the table with Down until the chosen session shows every part of the inspector.
    bool chooseFullSession() {
        SessionLogTable* table = page()->table();
        table->setFocus(Qt::TabFocusReason);
        for (int row = 0; row <= table->sessionModel()->rowCount(); ++row) {
            const auto& chosen = page()->sessionLogState().selectedLogEntryProvider.get();
            if (chosen && showsEverything(*chosen)) {
                // The inspector shows the new session's parts once its layout has had its turn.
                return QTest::qWaitFor([this] {
                    const auto* trace = page()->inspector()->findChild<StackTracePanel*>();
                    return trace && trace->isVisible();
                });
            }
            QTest::keyClick(table, Qt::Key_Down);
        }
        return false;
    }
};

} // namespace views_test
