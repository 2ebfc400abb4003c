#pragma once

#include <QWidget>

namespace corvane {

class AppState;
class SessionManager;

// The signed-in content. When start-up found no current project, the project manager opens once,
// after the first frame of the first home view of the run. The status bar signs out of session;
// without one (a home view shown on its own) it offers no "Sign out".
class Home : public QWidget {
    Q_OBJECT
public:
    explicit Home(AppState& state, SessionManager* session = nullptr, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
};

} // namespace corvane
