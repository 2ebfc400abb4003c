#pragma once

#include "state/cell.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QPushButton;

namespace corvane {

class AppState;

// "Add Override": picks an endpoint of the connected server and, optionally, one of its methods from
// the endpoint catalogue, and hands the choice back. Changes nothing on the server itself.
class LogSettingsOverrideDialog : public QDialog {
    Q_OBJECT
public:
    // Called with the endpoint and the method (none for "Any") before the dialog closes.
    using OnAdd = std::function<void(const std::string& endpoint, const std::optional<std::string>& method)>;

    LogSettingsOverrideDialog(AppState& state, OnAdd onAdd, QWidget* parent = nullptr);

private:
    void rebuild();
    void add();

    AppState& state_;
    OnAdd onAdd_;
    // Both start afresh with every opening: no endpoint, any method.
    Cell<std::string> endpointProvider_;
    Cell<std::string> methodProvider_;
    QComboBox* endpoint_;
    QComboBox* method_;
    QPushButton* addButton_;
};

} // namespace corvane
