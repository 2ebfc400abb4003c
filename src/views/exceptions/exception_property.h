#pragma once

#include <QWidget>

#include <optional>

namespace corvane {

class AppState;
class ErrorContainer;

// An error text in the red error box with, when there is one, its stack trace under it. The block
// takes the horizontal inner spacing of the property list it stands in (8 when it stands alone).
class ExceptionProperty : public QWidget {
    Q_OBJECT
public:
    ExceptionProperty(AppState& state, const QString& error, const std::optional<QString>& stackTrace,
                      int horizontalPadding = 8, QWidget* parent = nullptr);

    ErrorContainer* errorBox() const { return errorBox_; }

private:
    ErrorContainer* errorBox_;
};

} // namespace corvane
