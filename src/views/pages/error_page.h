#pragma once

#include <QWidget>

#include <exception>
#include <optional>
#include <string>

namespace corvane {

class AppState;

// The common page for a failed fetch: "Failed to connect" when the failure is classified as
// couldNotConnect (business/failure_kind.h), "Some exception happened" otherwise. "Details" shows the
// error, its stack trace and the connection it happened on.
class ErrorPage : public QWidget {
    Q_OBJECT
public:
    ErrorPage(AppState& state, std::exception_ptr error, std::optional<std::string> stackTrace,
              QWidget* parent = nullptr);

private:
    class ErrorDetailsDialog;

    void openDetails();

    AppState& state_;
    std::exception_ptr error_;
    std::optional<std::string> stackTrace_;
};

} // namespace corvane
