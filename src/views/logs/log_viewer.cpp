#include "views/logs/log_viewer.h"

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/session_log_state.h"
#include "views/common/activity_indicator.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/pages/error_page.h"

#include <QApplication>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

LogViewer::LogViewer(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , sessionLog_(new SessionLogState(state, this))
    , filterPanel_(new SessionLogFilterPanel(state))
    , body_(new QWidget)
    , rememberLayoutSoon_(new QTimer(this)) {
    setAccessibleName(QStringLiteral("Sessions"));
    rememberLayoutSoon_->setSingleShot(true);
    rememberLayoutSoon_->setInterval(300);
    connect(rememberLayoutSoon_, &QTimer::timeout, this, &LogViewer::rememberLayout);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(filterPanel_);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);

    connect(filterPanel_, &SessionLogFilterPanel::refreshRequested, this, &LogViewer::refresh);
    connect(filterPanel_, &SessionLogFilterPanel::logSettingsRequested, this, &LogViewer::openLogSettings);
    connect(&sessionLog_->sessionLogProvider, &CellBase::changed, this, &LogViewer::showSessions);
    connect(&sessionLog_->selectedLogEntryProvider, &CellBase::changed, this, &LogViewer::showSelection);
    showSessions();
}

LogViewer::~LogViewer() {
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

void LogViewer::refresh() {
    sessionLog_->refresh();
}

void LogViewer::showSessions() {
    // A resize still waiting to be written belongs to the content about to go, and the next one is
    // laid out from the preferences.
    if (rememberLayoutSoon_->isActive()) {
        rememberLayoutSoon_->stop();
        rememberLayout();
    }
    // Replaced later rather than at once: the change may come from a signal of the old content.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    table_ = nullptr;
    inspector_ = nullptr;
    splitter_ = nullptr;
    const AsyncValue<SessionLogList>& sessions = sessionLog_->sessionLogProvider.get();
    if (sessions.isLoading()) {
        content_ = new ActivityIndicator;
    } else if (sessions.hasError()) {
        content_ = new ErrorPage(state_, sessions.error(),
                                 sessions.stackTrace().empty() ? std::nullopt
                                                               : std::optional(sessions.stackTrace()));
    } else {
        splitter_ = new QSplitter(Qt::Horizontal);
        splitter_->setChildrenCollapsible(false);
        splitter_->setHandleWidth(3);
        content_ = splitter_;
        table_ =
            new SessionLogTable(sessions.value(), [this](const std::shared_ptr<SessionLogInfo>& session) {
                sessionLog_->selectedLogEntryProvider.set(session);
            });
        table_->setColumnWidthList(state_.preferences().sessionColumnWidths());
        splitter_->addWidget(table_);
        inspector_ = new SessionLogProperties(state_, sessionLog_->selectedLogEntryProvider.get());
        splitter_->addWidget(inspector_);
        // The table takes what the window gains; the inspector keeps the width it was given.
        splitter_->setStretchFactor(0, 1);
        splitter_->setStretchFactor(1, 0);
        if (!splitter_->restoreState(state_.preferences().sessionSplitterState())) {
            splitter_->setSizes(
                {std::max(body_->width() - SessionLogProperties::kWidth, 1), SessionLogProperties::kWidth});
        }
        connect(splitter_, &QSplitter::splitterMoved, rememberLayoutSoon_, qOverload<>(&QTimer::start));
        connect(table_, &SessionLogTable::columnWidthsChanged, rememberLayoutSoon_,
                qOverload<>(&QTimer::start));
    }
    body_->layout()->addWidget(content_);
    if (body_->isVisible()) {
        content_->show(); // a widget added to a shown parent stays hidden until told
    }
    // Up and Down walk the sessions at once, unless the user is busy in the filter bar.
    QWidget* focus = QApplication::focusWidget();
    if (table_ && !(focus && filterPanel_->isAncestorOf(focus))) {
        // Marked as set, so that taking the focus does not select the first session by itself.
        table_->setCurrentIndex({});
        table_->setFocus(Qt::OtherFocusReason);
    }
}

void LogViewer::showSelection() {
    if (!inspector_) {
        return;
    }
    // The inspector is rebuilt for the new session; the table keeps its rows and scroll position.
    auto* next = new SessionLogProperties(state_, sessionLog_->selectedLogEntryProvider.get());
    // Takes the old inspector's place and width.
    QWidget* old = splitter_->replaceWidget(splitter_->indexOf(inspector_), next);
    if (splitter_->isVisible()) {
        next->show(); // a widget added to a shown parent stays hidden until told
    }
    old->hide();
    old->deleteLater();
    inspector_ = next;
    if (!sessionLog_->selectedLogEntryProvider.get() && table_) {
        table_->clearSelection();
        table_->setCurrentIndex({});
    }
}

void LogViewer::openLogSettings() {
    // Log Settings: a successful "Clear Logs" fetches the (now empty) session list again.
    showLogSettingsDialog(state_, this, [self = QPointer<LogViewer>(this)] {
        if (self) {
            self->refresh();
        }
    });
}

} // namespace corvane
