#pragma once

#include "protocol/service/session_log_info.h"
#include "views/dialogs/done_dialog.h"

#include <memory>

namespace corvane {

class AppState;

// "Expanded Log Viewer": the session's log entry list, taller and with 12 lines per entry; an entry
// clicked here opens its own dialog on top.
class LogEntryExpandedDialog : public DoneDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr int kListHeight = 500;
    static constexpr int kLinesPerEntry = 12;

    LogEntryExpandedDialog(AppState& state, std::shared_ptr<SessionLogInfo> session, QWidget* parent);
};

} // namespace corvane
