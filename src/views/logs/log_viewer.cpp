#include "views/logs/log_viewer.h"

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/session_log_follower.h"
#include "business/session_log_state.h"
#include "views/common/activity_indicator.h"
#include "views/common/page_sight.h"
#include "views/common/retire_widget.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/logs/failures_panel.h"
#include "views/logs/older_sessions_bar.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/logs/session_sort_button.h"
#include "views/pages/error_page.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

LogViewer::LogViewer(AppState& state, std::shared_ptr<SessionLogPrefetch> openingSessions, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , sessionLog_(new SessionLogState(state, std::move(openingSessions), this))
    , filterPanel_(new SessionLogFilterPanel(state))
    , body_(new QStackedLayout)
    , loadingView_(new ActivityIndicator)
    , follower_(new SessionLogFollower(state.sessionFollowProvider, *sessionLog_, this))
    , rememberLayoutSoon_(new QTimer(this)) {
    setAccessibleName(QStringLiteral("Sessions"));
    rememberLayoutSoon_->setSingleShot(true);
    rememberLayoutSoon_->setInterval(300);
    connect(rememberLayoutSoon_, &QTimer::timeout, this, &LogViewer::rememberLayout);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(filterPanel_);
    column->addLayout(body_, 1);
    body_->addWidget(loadingView_);

    connect(filterPanel_, &SessionLogFilterPanel::refreshRequested, this, &LogViewer::refresh);
    connect(filterPanel_, &SessionLogFilterPanel::logSettingsRequested, this, &LogViewer::openLogSettings);
    connect(filterPanel_, &SessionLogFilterPanel::searchChanged, this, &LogViewer::applySearch);
    connect(filterPanel_, &SessionLogFilterPanel::searchAccepted, this, &LogViewer::searchAccepted);
    connect(&sessionLog_->sessionLogProvider, &CellBase::changed, this, &LogViewer::showSessions);
    connect(&sessionLog_->selectedLogEntryProvider, &CellBase::changed, this, &LogViewer::showSelection);
    connect(&sessionLog_->olderSessionsProvider, &CellBase::changed, this, &LogViewer::showOlderSessions);
    // A successful "Clear Logs" (from any dialog, also one closed meanwhile) fetches the now empty
    // list again.
    connect(&state.logSettingsActivity(), &LogSettingsActivity::logsCleared, sessionLog_,
            &SessionLogState::refresh);
    showSessions();
    sight_ = new PageSight(this);
    connect(sight_, &PageSight::changed, this, &LogViewer::updateFollowPause);
    updateFollowPause();
}

LogViewer::~LogViewer() {
    // Before the widget part goes: closing it would tell the watcher, which would call into a
    // page that is no longer one.
    delete sight_;
    if (rememberLayoutSoon_->isActive()) {
        rememberLayout();
    }
}

void LogViewer::rememberLayout() {
    Preferences& prefs = state_.preferences();
    if (splitter_) {
        prefs.setSessionSplitterState(splitter_->saveState());
    }
    if (table_) {
        prefs.setSessionColumnWidths(table_->columnWidthList());
    }
}

void LogViewer::updateFollowPause() {
    // Nothing is fetched for a list nobody can see; a dialog in front may be showing one of its
    // sessions, which a new answer would pull away from under it.
    const QWidget* top = window();
    const QWidget* modal = QApplication::activeModalWidget();
    follower_->setPaused(!isVisible() || top->isMinimized() || (modal && modal != top));
}

void LogViewer::refresh() {
    sessionLog_->refresh();
}

void LogViewer::buildSessionsView() {
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(3);
    table_ = new SessionLogTable({});
    connect(table_, &SessionLogTable::sessionChosen, sessionLog_,
            [sessionLog = sessionLog_](const std::shared_ptr<SessionLogInfo>& session) {
                sessionLog->selectedLogEntryProvider.set(session);
            });
    table_->setColumnWidthList(state_.preferences().sessionColumnWidths());
    table_->sessionModel()->setSearch(search_);
    tableColumn_ = new QSplitter(Qt::Vertical);
    tableColumn_->setChildrenCollapsible(false);
    tableColumn_->setHandleWidth(3);
    failures_ = new FailuresPanel(state_);
    failures_->setVisible(failuresOn_);
    connect(failures_, &FailuresPanel::shownIdsChanged, this, &LogViewer::applyFailureGroup);
    tableColumn_->addWidget(failures_);
    // "Load older sessions" sits right under the last row, also while the failure groups are shown.
    auto* tableBox = new QWidget;
    auto* tableRows = new QVBoxLayout(tableBox);
    tableRows->setContentsMargins(0, 0, 0, 0);
    tableRows->setSpacing(0);
    olderBar_ = new OlderSessionsBar;
    connect(olderBar_, &OlderSessionsBar::loadRequested, sessionLog_, &SessionLogState::loadOlderSessions);
    tableRows->addWidget(table_, 1);
    tableRows->addWidget(olderBar_);
    tableColumn_->addWidget(tableBox);
    tableColumn_->setStretchFactor(0, 0);
    tableColumn_->setStretchFactor(1, 1);
    // The mode's switch stands over the table rather than in the filter bar, which already fills
    // the narrowest window.
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(6, 2, 6, 2);
    failuresButton_ = new QToolButton;
    failuresButton_->setText(QStringLiteral("Failures"));
    failuresButton_->setAccessibleName(QStringLiteral("Failures"));
    failuresButton_->setToolTip(QStringLiteral("Failures: the loaded failed sessions in groups"));
    failuresButton_->setCheckable(true);
    failuresButton_->setChecked(failuresOn_);
    failuresButton_->setAutoRaise(true);
    failuresButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(failuresButton_, &QToolButton::toggled, this, &LogViewer::showFailures);
    strip->addWidget(failuresButton_);
    sortButton_ = new SessionSortButton(*table_);
    strip->addWidget(sortButton_);
    strip->addStretch(1);
    leftColumn->addLayout(strip);
    leftColumn->addWidget(tableColumn_, 1);
    splitter_->addWidget(left);
    inspector_ = new SessionLogProperties(state_, sessionLog_->selectedLogEntryProvider.get());
    inspector_->setSearch(search_);
    splitter_->addWidget(inspector_);
    // Tab walks the strip, the table, then what ends it, in the order they are seen.
    setTabOrder(failuresButton_, sortButton_);
    setTabOrder(sortButton_, table_);
    setTabOrder(table_, olderBar_->button());
    // The table takes what the window gains; the inspector keeps the width it was given.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    if (!splitter_->restoreState(state_.preferences().sessionSplitterState())) {
        splitter_->setSizes(
            {std::max(width() - SessionLogProperties::kWidth, 1), SessionLogProperties::kWidth});
    }
    connect(splitter_, &QSplitter::splitterMoved, rememberLayoutSoon_, qOverload<>(&QTimer::start));
    connect(table_, &SessionLogTable::columnWidthsChanged, rememberLayoutSoon_, qOverload<>(&QTimer::start));
    body_->addWidget(splitter_);
}

void LogViewer::showSessions() {
    const AsyncValue<SessionLogList>& sessions = sessionLog_->sessionLogProvider.get();
    QWidget* oldError = errorView_;
    errorView_ = nullptr;
    if (sessions.isLoading()) {
        showingSessions_ = false;
        listShown_ = false;
        body_->setCurrentWidget(loadingView_);
    } else if (sessions.hasError()) {
        showingSessions_ = false;
        errorView_ = new ErrorPage(state_, sessions.error(),
                                   sessions.stackTrace().empty() ? std::nullopt
                                                                 : std::optional(sessions.stackTrace()));
        body_->addWidget(errorView_);
        body_->setCurrentWidget(errorView_);
    } else {
        // A list that follows another without a loading state in between (following live) keeps
        // the user's place; a new fetch starts at the top with nothing chosen.
        const bool keepView = listShown_;
        if (!splitter_) {
            buildSessionsView();
        }
        table_->setSessions(sessionLog_->loadedSessions(), keepView);
        if (failuresOn_) {
            failures_->setSessions(sessionLog_->loadedSessions());
        }
        olderBar_->setStatus(sessionLog_->olderSessionsProvider.get(), sessionLog_->loadedSessions().size());
        showingSessions_ = true;
        listShown_ = true;
        inspector_->setSession(sessionLog_->selectedLogEntryProvider.get());
        body_->setCurrentWidget(splitter_);
        // Up and Down walk the sessions at once, unless the user is busy in the filter bar.
        QWidget* focus = QApplication::focusWidget();
        if (!keepView && !(focus && filterPanel_->isAncestorOf(focus))) {
            table_->setFocus(Qt::OtherFocusReason);
        }
    }
    showSearchCount();
    retireWidget(oldError, body_);
}

void LogViewer::showSelection() {
    if (!inspector_) {
        return;
    }
    // The same inspector shows the new session; the table keeps its rows and scroll position.
    // While the list is not shown (a fetch under way) there is nothing to show the session beside:
    // the inspector catches up when the list comes back.
    if (showingSessions_) {
        inspector_->setSession(sessionLog_->selectedLogEntryProvider.get());
    }
    if (!sessionLog_->selectedLogEntryProvider.get() && table_) {
        table_->clearSelection();
        table_->setCurrentIndex({});
    }
}

void LogViewer::showOlderSessions() {
    if (!olderBar_ || !sessionLog_->sessionLogProvider.get().hasData()) {
        return; // a fresh fetch let the older pages go: its answer refills everything
    }
    const SessionLogList& loaded = sessionLog_->loadedSessions();
    const bool hadFocus = olderBar_->button()->hasFocus();
    olderBar_->setStatus(sessionLog_->olderSessionsProvider.get(), loaded.size());
    if (table_->sessionModel()->sessions() != loaded) {
        // The rows above stay where they are, the chosen session stays chosen, and the search,
        // sort and failure groups take the new ones in.
        table_->setSessions(loaded, true);
        if (failuresOn_) {
            failures_->setSessions(loaded);
        }
        showSearchCount();
    }
    if (hadFocus && !olderBar_->button()->isVisible()) {
        table_->setFocus(Qt::OtherFocusReason); // the end was reached: the button is gone
    }
}

void LogViewer::focusSearch() {
    filterPanel_->focusSearch();
}

QList<QWidget*> LogViewer::panes() const {
    if (!showingSessions_) {
        return {filterPanel_, body_->currentWidget()};
    }
    return {filterPanel_, table_, inspector_};
}

void LogViewer::applySearch(const QString& text) {
    search_ = parseSearchQuery(text.toStdString());
    if (table_) {
        SessionLogTableModel* model = table_->sessionModel();
        model->setSearch(search_);
        dropHiddenSelection();
    }
    if (inspector_) {
        inspector_->setSearch(search_);
    }
    showSearchCount();
}

void LogViewer::dropHiddenSelection() {
    const std::shared_ptr<SessionLogInfo>& chosen = sessionLog_->selectedLogEntryProvider.get();
    if (chosen && table_->sessionModel()->rowOf(chosen) < 0) {
        sessionLog_->selectedLogEntryProvider.set(nullptr);
    }
}

void LogViewer::showFailures(bool on) {
    failuresOn_ = on;
    if (!failures_) {
        return; // built with the first list, in this mode
    }
    failures_->setVisible(on);
    if (on) {
        failures_->setSessions(table_->sessionModel()->sessions());
        if (tableColumn_->sizes().value(0) < 120) {
            const int height = std::max(tableColumn_->height(), 400);
            tableColumn_->setSizes({height * 2 / 5, height - height * 2 / 5});
        }
    } else {
        applyFailureGroup();
    }
}

void LogViewer::applyFailureGroup() {
    if (!table_) {
        return;
    }
    SessionLogTableModel* model = table_->sessionModel();
    model->setOnly(failuresOn_ ? std::optional(failures_->shownIds()) : std::nullopt);
    dropHiddenSelection();
    showSearchCount();
}

void LogViewer::showSearchCount() {
    if (!showingSessions_ ||
        (search_.empty() && search_.problems.empty() && !table_->sessionModel()->restricted())) {
        filterPanel_->hideSearchCount();
        return;
    }
    const SessionLogTableModel* model = table_->sessionModel();
    const QString problem =
        search_.problems.empty() ? QString() : QString::fromStdString(search_.problems.front());
    filterPanel_->showSearchCount(model->rowCount(), model->totalCount(), problem);
}

void LogViewer::searchAccepted() {
    if (!showingSessions_ || table_->sessionModel()->rowCount() == 0) {
        return;
    }
    table_->setFocus(Qt::OtherFocusReason);
    if (!table_->currentIndex().isValid()) {
        table_->setCurrentIndex(table_->sessionModel()->index(0, SessionLogTableModel::id));
    }
}

void LogViewer::openLogSettings() {
    showLogSettingsDialog(state_, this);
}

} // namespace corvane
