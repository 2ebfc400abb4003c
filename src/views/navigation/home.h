#pragma once

#include <QWidget>

#include <memory>

namespace corvane {

class AppState;
class SessionLogPrefetch;
class SessionManager;

// The signed-in content. When start-up found no current project, the project manager opens once,
// after the first frame of the first home view of the run. The status bar signs out of session;
// without one (a home view shown on its own) it offers no "Sign out".
class Home : public QWidget {
    Q_OBJECT
public:
    // openingSessions: handed to the sessions page if that is the page it opens with.
    explicit Home(AppState& state, SessionManager* session = nullptr,
                  std::shared_ptr<SessionLogPrefetch> openingSessions = nullptr, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
};

} // namespace corvane
