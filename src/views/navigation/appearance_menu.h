#pragma once

#include <QMenu>

class QAction;

namespace corvane {

class AppState;

// "System", "Light" and "Dark": the window's theme choice, one checked at a time, kept in the
// application state (which keeps it in the preferences).
class AppearanceMenu : public QMenu {
    Q_OBJECT
public:
    explicit AppearanceMenu(AppState& state, QWidget* parent = nullptr);

    QAction* systemAction() const { return system_; }
    QAction* lightAction() const { return light_; }
    QAction* darkAction() const { return dark_; }

private:
    void showChoice();

    AppState& state_;
    QAction* system_;
    QAction* light_;
    QAction* dark_;
};

} // namespace corvane
