#include "views/navigation/main_page.h"

#include "accounts/session_manager.h"
#include "business/app_state.h"
#include "views/common/connection_status.h"
#include "views/common/divider.h"
#include "views/common/pane_cycle.h"
#include "views/common/plain_label.h"
#include "views/common/retire_widget.h"
#include "views/dialogs/editor_settings_dialog.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/dialogs/project_manager_dialog.h"
#include "views/health/health_viewer.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_table.h"
#include "views/navigation/main_navigation_page.h"
#include "views/navigation/main_shortcuts.h"
#include "views/navigation/navigation_rail.h"
#include "views/navigation/project_selector.h"
#include "views/navigation/shortcut_sheet.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace corvane {

MainPage::MainPage(AppState& state, SessionManager* session,
                   std::shared_ptr<SessionLogPrefetch> openingSessions, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , stack_(new QStackedLayout(this))
    , noProject_(buildNoProjectPage(session))
    , connected_(new QWidget)
    , rail_(new NavigationRail)
    , pageHost_(new QVBoxLayout)
    , statusBar_(new ProjectSelector(state_, session)) {
    stack_->addWidget(noProject_);

    rail_->addDestination(Icons::Kind::sessions, QStringLiteral("Sessions"));
    rail_->addDestination(Icons::Kind::health, QStringLiteral("Health"));
    pageHost_->setContentsMargins(0, 0, 0, 0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(rail_);
    body->addWidget(new Divider(Qt::Vertical));
    body->addLayout(pageHost_, 1);
    auto* column = new QVBoxLayout(connected_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(body, 1);
    column->addWidget(statusBar_);
    stack_->addWidget(connected_);

    connect(rail_, &NavigationRail::destinationSelected, this,
            [this](int index) { state_.mainNavigationProvider.set(static_cast<MainNavigation>(index)); });
    connect(&state_.mainNavigationProvider, &CellBase::changed, this, &MainPage::showSelectedPage);
    connect(connectionStatus(state_).cell, &CellBase::changed, this, &MainPage::showConnection);
    addShortcuts();
    openingSessions_ = std::move(openingSessions);
    showConnection();
    // Only the page built now may take it.
    openingSessions_.reset();
}

QWidget* MainPage::buildNoProjectPage(SessionManager* session) {
    // Never a dead end: without a project (none yet, the current one removed, the project manager
    // closed with Esc) the way to one, and the way out, stay in reach of mouse and keyboard.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    auto* text = new PlainLabel(QStringLiteral("No project configured"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    manageFromNoProject_ = new QPushButton(QStringLiteral("Manage Projects"));
    manageFromNoProject_->setAutoDefault(false);
    row->addWidget(manageFromNoProject_);
    connect(manageFromNoProject_, &QPushButton::clicked, this,
            [this] { showProjectManagerDialog(state_, window()); });
    if (session) {
        auto* signOut = new QPushButton(QStringLiteral("Sign out"));
        signOut->setAutoDefault(false);
        row->addWidget(signOut);
        // As the status bar's: started, not awaited; the session's notice brings the sign-in page.
        connect(signOut, &QPushButton::clicked, this, [session] { session->signOutDevice(); });
    }
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    page->setFocusProxy(manageFromNoProject_);
    return page;
}

void MainPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window that opens without a project starts the keyboard on the way to one.
    if (stack_->currentWidget() == noProject_ && !window()->focusWidget()) {
        manageFromNoProject_->setFocus(Qt::OtherFocusReason);
    }
}

void MainPage::addShortcuts() {
    // The page commands live on the connected content, so they do nothing while no project is
    // connected; the sheet is always there. Window-wide: a dialog's keys stay its own.
    const auto add = [this](QWidget* owner, MainShortcut shortcut, auto&& run) {
        auto* action = new QAction(mainShortcutDescription(shortcut), owner);
        action->setShortcuts(mainShortcutKeys(shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        owner->addAction(action);
    };
    add(connected_, MainShortcut::refresh, [this] { refreshPage(); });
    add(connected_, MainShortcut::showSessions,
        [this] { state_.mainNavigationProvider.set(MainNavigation::sessions); });
    add(connected_, MainShortcut::showHealth,
        [this] { state_.mainNavigationProvider.set(MainNavigation::health); });
    add(connected_, MainShortcut::logSettings, [this] { openLogSettings(); });
    add(connected_, MainShortcut::follow, [this] {
        // Only where the switch is in sight.
        if (qobject_cast<LogViewer*>(page_)) {
            state_.sessionFollowProvider.set(!state_.sessionFollowProvider.get());
        }
    });
    add(connected_, MainShortcut::search, [this] {
        state_.mainNavigationProvider.set(MainNavigation::sessions);
        if (auto* sessions = qobject_cast<LogViewer*>(page_)) {
            sessions->focusSearch();
        }
    });
    add(connected_, MainShortcut::nextPane, [this] { cyclePanes(true); });
    add(connected_, MainShortcut::previousPane, [this] { cyclePanes(false); });
    add(this, MainShortcut::editorSettings, [this] { showEditorSettingsDialog(state_, window()); });
    add(this, MainShortcut::shortcutSheet, [this] { showShortcutSheet(window()); });
}

void MainPage::refreshPage() {
    if (auto* sessions = qobject_cast<LogViewer*>(page_)) {
        sessions->refresh();
    } else if (auto* health = qobject_cast<HealthViewer*>(page_)) {
        health->health().refresh();
    }
}

void MainPage::openLogSettings() {
    // The sessions page reloads after a Clear Logs; elsewhere there is nothing to reload.
    if (auto* sessions = qobject_cast<LogViewer*>(page_)) {
        sessions->openLogSettings();
    } else {
        showLogSettingsDialog(state_, window());
    }
}

void MainPage::cyclePanes(bool forward) {
    QList<QWidget*> panes;
    if (auto* sessions = qobject_cast<LogViewer*>(page_)) {
        panes = sessions->panes();
    } else if (auto* health = qobject_cast<HealthViewer*>(page_)) {
        panes = health->panes();
    }
    panes.append(statusBar_);
    pane_cycle::cycle(panes, QApplication::focusWidget(), forward);
}

void MainPage::showConnection() {
    if (!connectionStatus(state_).connected) {
        // The pages go with the connection: their own state starts afresh with the next one.
        dropPage();
        stack_->setCurrentWidget(noProject_);
        // Focus would otherwise be lost with the page that had it: the keyboard starts on the way on.
        // In a window behind a dialog this is where focus returns when the dialog closes.
        manageFromNoProject_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!page_) {
        showSelectedPage();
    }
    stack_->setCurrentWidget(connected_);
}

void MainPage::showSelectedPage() {
    const MainNavigation selected = state_.mainNavigationProvider.get();
    rail_->setSelectedIndex(static_cast<int>(selected));
    if (!connectionStatus(state_).connected) {
        return;
    }
    // A page left by its own key (Ctrl+2 in the table) takes the keyboard with it: the new one
    // gets it, rather than nothing in the window having it.
    const QWidget* focus = QApplication::focusWidget();
    const bool focusWithPage = page_ && focus && page_->isAncestorOf(focus);
    dropPage();
    page_ = createMainNavigationPage(selected, state_, connected_, std::move(openingSessions_));
    pageHost_->addWidget(page_);
    if (focusWithPage) {
        page_->show(); // now rather than on the layout's next turn, so that it can take focus
        QWidget* first = nullptr;
        if (auto* sessions = qobject_cast<LogViewer*>(page_)) {
            // Null while the list loads: the page holds the keyboard until its table takes it.
            first = sessions->table();
        } else {
            first = pane_cycle::firstFocusable(page_);
        }
        (first ? first : page_)->setFocus(Qt::OtherFocusReason);
    }
}

void MainPage::dropPage() {
    retireWidget(page_, pageHost_);
    page_ = nullptr;
}

} // namespace corvane
