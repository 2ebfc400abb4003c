#pragma once

#include <QWidget>

#include <exception>
#include <optional>
#include <string>

namespace corvane {

class AppState;

// The common page for a failed fetch: a failed connection (any status failure of the call layer, or
// a refused, broken or unconnected socket) reads "Failed to connect", anything else "Some exception
// happened". "Details" shows the error, its stack trace and the connection it happened on.
class ErrorPage : public QWidget {
    Q_OBJECT
public:
    ErrorPage(AppState& state, std::exception_ptr error, std::optional<std::string> stackTrace,
              QWidget* parent = nullptr);

    static bool isConnectionError(const std::exception_ptr& error);

private:
    class ErrorDetailsDialog;

    void openDetails();

    AppState& state_;
    std::exception_ptr error_;
    std::optional<std::string> stackTrace_;
};

} // namespace corvane
