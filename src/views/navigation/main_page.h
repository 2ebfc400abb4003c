#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace corvane {

class AppState;
class SessionLogPrefetch;
class SessionManager;
class NavigationRail;

// The window's content while signed in: with a connection, the navigation rail, the selected page
// and the status bar; without one, only "No project configured". Holds the window's keyboard
// commands (see main_shortcuts.h).
class MainPage : public QWidget {
    Q_OBJECT
public:
    // openingSessions: handed to the sessions page if it is the first page built, dropped otherwise.
    explicit MainPage(AppState& state, SessionManager* session = nullptr,
                      std::shared_ptr<SessionLogPrefetch> openingSessions = nullptr,
                      QWidget* parent = nullptr);

    // The page shown for the selected destination; null without a connection.
    QWidget* currentPage() const { return page_; }

private:
    void addShortcuts();
    void refreshPage();
    void openLogSettings();
    void showConnection();
    void showSelectedPage();
    void dropPage();

    AppState& state_;
    QStackedLayout* stack_;
    QLabel* noProject_;
    QWidget* connected_;
    NavigationRail* rail_;
    QVBoxLayout* pageHost_;
    QWidget* page_ = nullptr;
    // The opening sessions answer while the constructor builds the first page.
    std::shared_ptr<SessionLogPrefetch> openingSessions_;
};

} // namespace corvane
