/*
 * Shows a message's error text in a box with a copy button and, below it, a stack trace panel if
 * the message carries one.
 */
#include "views/dialogs/message_log_entry_details_dialog.h"

#include "views/common/error_container.h"
#include "views/exceptions/stack_trace_panel.h"

#include <QVBoxLayout>

namespace corvane {

MessageLogEntryDetailsDialog::MessageLogEntryDetailsDialog(AppState& state,
                                                           std::shared_ptr<MessageLogEntry> message,
                                                           QWidget* parent)
    : DoneDialog(QStringLiteral("Message Error"), kWidth, QMargins(16, 0, 16, 0), parent)
    , message_(std::move(message)) {
    // Opened for failed messages only; an empty box is still better than a crash.
    auto* error = new ErrorContainer(QString::fromStdString(message_->error.value_or(std::string())));
    error->addCopyButton();
    content()->addWidget(error);
    // Read through the member, because the message parameter was moved from in the initialiser
    // list and is now null.
    if (message_->stackTrace) {
        content()->addWidget(new StackTracePanel(state, QString::fromStdString(*message_->stackTrace)));
    }
}

} // namespace corvane
