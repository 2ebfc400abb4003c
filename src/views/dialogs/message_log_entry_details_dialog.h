#pragma once

#include "protocol/service/message_log_entry.h"
#include "views/dialogs/done_dialog.h"

#include <memory>

namespace corvane {

class AppState;

// "Message Error": a failed stream message's error and, when it has one, its stack trace.
class MessageLogEntryDetailsDialog : public DoneDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;

    MessageLogEntryDetailsDialog(AppState& state, std::shared_ptr<MessageLogEntry> message, QWidget* parent);

private:
    std::shared_ptr<MessageLogEntry> message_;
};

} // namespace corvane
