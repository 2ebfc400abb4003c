/*
 * Lists a session's entries in a titled block and opens a dialog for the one chosen. The
 * constructor turns the session into model items and hands them to a list view; the view's signal
 * brings a row back to openEntry, which picks the dialog by the type the item holds. The expand
 * button leads to the larger viewer with the same session.
 */
#include "views/logs/log_entry_list_prop.h"

#include "views/dialogs/log_entry_details_dialog.h"
#include "views/dialogs/log_entry_expanded_dialog.h"
#include "views/dialogs/message_log_entry_details_dialog.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/list_property.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

LogEntryListProp::LogEntryListProp(AppState& state, std::shared_ptr<SessionLogInfo> session, int listHeight,
                                   bool showExpand, int linesPerEntry, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , session_(std::move(session)) {
    // Reads session_ rather than the parameter, which the initialiser list has already moved from.
    std::vector<EntryListModel::Item> items = EntryListModel::logEntryItems(*session_);
    // With no items list_ stays null and ListProperty shows the empty text. openEntry uses list_
    // unchecked because only that list's signal calls it.
    if (!items.empty()) {
        list_ = new EntryListView(new EntryListModel(std::move(items), linesPerEntry));
        list_->setAccessibleName(QStringLiteral("Log Entries"));
        connect(list_, &EntryListView::entryChosen, this, &LogEntryListProp::openEntry);
    }
    if (showExpand) {
        expand_ = new QPushButton(QStringLiteral("Expand"));
        expand_->setFlat(true);
        // In a dialog a push button is auto-default, so Enter could press it.
        expand_->setAutoDefault(false);
        connect(expand_, &QPushButton::clicked, this, &LogEntryListProp::openExpanded);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ListProperty(QStringLiteral("Log Entries"), list_,
                                       QStringLiteral("No log entries were captured for this session."),
                                       listHeight, expand_));
}

void LogEntryListProp::openEntry(int row) {
    const EntryListModel::Item& item = list_->entries()->item(row);
    DoneDialog* dialog = nullptr;
    // An item holding neither type leaves dialog null, and the click does nothing.
    if (const auto* entry = std::get_if<std::shared_ptr<LogEntry>>(&item)) {
        dialog = new LogEntryDetailsDialog(state_, *entry, window());
    } else if (const auto* message = std::get_if<std::shared_ptr<MessageLogEntry>>(&item)) {
        dialog = new MessageLogEntryDetailsDialog(state_, *message, window());
    }
    if (dialog) {
        dialog->present();
    }
}

void LogEntryListProp::openExpanded() {
    (new LogEntryExpandedDialog(state_, session_, window()))->present();
}

} // namespace corvane
