#pragma once

#include "theme/theme.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace corvane {

class AppState;
class AppearanceMenu;
class SessionLogPrefetch;
class SessionManager;
class SystemAppearanceWatcher;
namespace account {
class Client;
}

// The root view: the application window "Corvane" in the light or dark appearance chosen by the
// theme mode (following the system's while it runs), around the sign-in page while no account is
// signed in and the home view otherwise. It copies the account session's user into
// userInfoProvider on every notice of the session, so signing in or out switches between the two
// at once. Comes back at the size, place and maximised state it was closed in.
class CorvaneGuiApp : public QWidget {
    Q_OBJECT
public:
    // systemAppearance: the operating system's appearance, taken at start before our palette.
    // watcher reports later changes of it (none when null). The session and the account client
    // outlive the window. openingSessions: the sessions page's first answer asked for at start
    // (start_up::OpeningPrefetch), handed to the home page built here, if any, and dropped otherwise.
    CorvaneGuiApp(AppState& state, SessionManager& session, account::Client& client,
                  Appearance systemAppearance, SystemAppearanceWatcher* watcher = nullptr,
                  std::shared_ptr<SessionLogPrefetch> openingSessions = nullptr, QWidget* parent = nullptr);
    ~CorvaneGuiApp() override;

    static constexpr QSize kDefaultSize{1200, 800};

    // The page shown now: a SignInPage or a Home.
    QWidget* currentPage() const { return page_; }
    AppearanceMenu* appearanceMenu() const { return appearanceMenu_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyTheme();
    void rememberGeometry();
    void showPageForUser(std::shared_ptr<SessionLogPrefetch> openingSessions = nullptr);
    void showRememberedState();

    AppState& state_;
    SessionManager& session_;
    account::Client& client_;
    Appearance systemAppearance_;
    QPointer<QWidget> page_;
    AppearanceMenu* appearanceMenu_ = nullptr;
};

} // namespace corvane
