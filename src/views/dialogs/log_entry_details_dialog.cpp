/*
 * Builds the dialog's blocks from one log entry in its constructor; an absent error or stack trace
 * leaves no gap, because no widget is made for it.
 */
#include "views/dialogs/log_entry_details_dialog.h"

#include "views/common/error_container.h"
#include "views/dialogs/code_text_box.h"
#include "views/exceptions/stack_trace_panel.h"

#include <QVBoxLayout>

namespace corvane {

LogEntryDetailsDialog::LogEntryDetailsDialog(AppState& state, std::shared_ptr<LogEntry> entry,
                                             QWidget* parent)
    : DoneDialog(QStringLiteral("Log Entry Details"), kWidth, QMargins(16, 16, 16, 16), parent)
    , entry_(std::move(entry)) {
    // Reads entry_, not the parameter, which is empty after the move. The entry must not be null.
    content()->addWidget(new CodeTextBox(QString::fromStdString(entry_->message), QStringLiteral("Message")));
    if (entry_->error) {
        auto* error = new ErrorContainer(QString::fromStdString(*entry_->error));
        error->addCopyButton();
        content()->addWidget(error);
    }
    if (entry_->stackTrace) {
        content()->addWidget(new StackTracePanel(state, QString::fromStdString(*entry_->stackTrace)));
    }
}

} // namespace corvane
