/*
 * Builds a dialog whose whole content is one log list for the given session, sized by the class
 * constants; the dialog itself keeps no pointer to the session.
 */
#include "views/dialogs/log_entry_expanded_dialog.h"

#include "views/logs/log_entry_list_prop.h"

#include <QVBoxLayout>

namespace corvane {

LogEntryExpandedDialog::LogEntryExpandedDialog(AppState& state, std::shared_ptr<SessionLogInfo> session,
                                               QWidget* parent)
    : DoneDialog(QStringLiteral("Expanded Log Viewer"), kWidth, QMargins(16, 16, 16, 16), parent) {
    content()->addWidget(new LogEntryListProp(state, std::move(session), kListHeight, false, kLinesPerEntry));
}

} // namespace corvane
