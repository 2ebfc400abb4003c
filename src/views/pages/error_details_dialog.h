#pragma once

#include "views/dialogs/done_dialog.h"
#include "views/pages/error_page.h"

namespace corvane {

// "Error Details": the project, path, run mode and host the failure happened with, then the error
// and its stack trace. Rebuilt when the project, the run mode or the connection changes.
class ErrorPage::ErrorDetailsDialog : public DoneDialog {
public:
    ErrorDetailsDialog(AppState& state, const std::exception_ptr& error,
                       const std::optional<std::string>& stackTrace, QWidget* parent);

private:
    void rebuild();

    AppState& state_;
    QString errorText_;
    std::optional<QString> stackTrace_;
    QWidget* area_;
    QWidget* shown_ = nullptr;
};

} // namespace corvane
