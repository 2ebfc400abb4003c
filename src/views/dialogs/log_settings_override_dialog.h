#pragma once

#include "state/cell.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QPushButton;

namespace corvane {

class AppState;

// "Add Override": picks an endpoint of the connected server and, optionally, one of its methods from
// the endpoint catalogue, and announces the choice (overrideChosen). Changes nothing on the server
// itself.
class LogSettingsOverrideDialog : public QDialog {
    Q_OBJECT
public:
    explicit LogSettingsOverrideDialog(AppState& state, QWidget* parent = nullptr);

Q_SIGNALS:
    // "Add": the endpoint and the method (none for "Any"), before the dialog closes. Cancel says
    // nothing.
    void overrideChosen(const std::string& endpoint, const std::optional<std::string>& method);

private:
    void rebuild();
    void add();

    AppState& state_;
    // Both start afresh with every opening: no endpoint, any method.
    Cell<std::string> endpointProvider_;
    Cell<std::string> methodProvider_;
    QComboBox* endpoint_;
    QComboBox* method_;
    QPushButton* addButton_;
};

} // namespace corvane
