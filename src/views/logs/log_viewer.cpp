#include "views/logs/log_viewer.h"

#include "business/app_state.h"
#include "business/session_log_state.h"
#include "views/common/activity_indicator.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/pages/error_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane {

LogViewer::LogViewer(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , sessionLog_(new SessionLogState(state, this))
    , filterPanel_(new SessionLogFilterPanel(state))
    , body_(new QWidget) {
    setAccessibleName(QStringLiteral("Sessions"));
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

LogViewer::~LogViewer() = default;

void LogViewer::refresh() {
    sessionLog_->refresh();
}

void LogViewer::showSessions() {
    // Replaced later rather than at once: the change may come from a signal of the old content.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    table_ = nullptr;
    inspector_ = nullptr;
    const AsyncValue<SessionLogList>& sessions = sessionLog_->sessionLogProvider.get();
    if (sessions.isLoading()) {
        content_ = new ActivityIndicator;
    } else if (sessions.hasError()) {
        content_ = new ErrorPage(state_, sessions.error(),
                                 sessions.stackTrace().empty() ? std::nullopt
                                                               : std::optional(sessions.stackTrace()));
    } else {
        content_ = new QWidget;
        auto* row = new QHBoxLayout(content_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        table_ =
            new SessionLogTable(sessions.value(), [this](const std::shared_ptr<SessionLogInfo>& session) {
                sessionLog_->selectedLogEntryProvider.set(session);
            });
        row->addWidget(table_, 1);
        inspector_ = new SessionLogProperties(state_, sessionLog_->selectedLogEntryProvider.get());
        row->addWidget(inspector_);
    }
    body_->layout()->addWidget(content_);
    if (body_->isVisible()) {
        content_->show(); // a widget added to a shown parent stays hidden until told
    }
}

void LogViewer::showSelection() {
    if (!inspector_) {
        return;
    }
    // The inspector is rebuilt for the new session; the table keeps its rows and scroll position.
    auto* next = new SessionLogProperties(state_, sessionLog_->selectedLogEntryProvider.get());
    content_->layout()->replaceWidget(inspector_, next);
    if (content_->isVisible()) {
        next->show(); // a widget added to a shown parent stays hidden until told
    }
    inspector_->hide();
    inspector_->deleteLater();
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
