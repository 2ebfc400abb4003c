/*
 * Picks the details dialog that matches the record type an item holds, then presents it over the
 * given window. The result tells the caller whether anything opened.
 */
#include "views/logs/entry_dialog.h"

#include "views/dialogs/log_entry_details_dialog.h"
#include "views/dialogs/message_log_entry_details_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"

namespace corvane {

bool openEntryDialog(AppState& state, const EntryListModel::Item& item, QWidget* window) {
    DoneDialog* dialog = nullptr;
    if (const auto* entry = std::get_if<std::shared_ptr<LogEntry>>(&item)) {
        dialog = new LogEntryDetailsDialog(state, *entry, window);
    } else if (const auto* query = std::get_if<std::shared_ptr<QueryLogEntry>>(&item)) {
        dialog = new QueryLogEntryDetailsDialog(state, *query, window);
    } else if (const auto* message = std::get_if<std::shared_ptr<MessageLogEntry>>(&item);
               message && *message && (*message)->error) {
        dialog = new MessageLogEntryDetailsDialog(state, *message, window);
    }
    // Still null when no branch matched: a message item whose pointer is null or whose message
    // carries no error. The pointer is tested before the error is read.
    if (!dialog) {
        return false;
    }
    dialog->present();
    return true;
}

} // namespace corvane
