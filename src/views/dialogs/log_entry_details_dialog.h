#pragma once

#include "protocol/service/log_entry.h"
#include "views/dialogs/done_dialog.h"

#include <memory>

namespace corvane {

class AppState;

// "Log Entry Details": the message in full, then its error and its stack trace when it has them.
class LogEntryDetailsDialog : public DoneDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;

    LogEntryDetailsDialog(AppState& state, std::shared_ptr<LogEntry> entry, QWidget* parent);

private:
    std::shared_ptr<LogEntry> entry_;
};

} // namespace corvane
