#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace corvane {

class AppState;
class SessionLogPrefetch;
class SessionManager;
class NavigationRail;
class ProjectSelector;

// The window's content while signed in: with a connection, the navigation rail, the selected page
// and the status bar; without one, "No project configured" with the ways on from there ("Manage
// Projects", "Sign out"). Holds the window's keyboard commands (see main_shortcuts.h).
class MainPage : public QWidget {
    Q_OBJECT
public:
    // openingSessions: handed to the sessions page if it is the first page built, dropped otherwise.
    explicit MainPage(AppState& state, SessionManager* session = nullptr,
                      std::shared_ptr<SessionLogPrefetch> openingSessions = nullptr,
                      QWidget* parent = nullptr);

    // The page shown for the selected destination; null without a connection.
    QWidget* currentPage() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addShortcuts();
    void refreshPage();
    void openLogSettings();
    // F6 / Shift+F6: the page's panes, then the status bar.
    void cyclePanes(bool forward);
    void showConnection();
    void showSelectedPage();
    void dropPage();

    QWidget* buildNoProjectPage(SessionManager* session);

    AppState& state_;
    // Set while the page without a project is built, so declared before it.
    QPushButton* manageFromNoProject_ = nullptr;
    QStackedLayout* stack_;
    QWidget* noProject_;
    QWidget* connected_;
    NavigationRail* rail_;
    QVBoxLayout* pageHost_;
    ProjectSelector* statusBar_;
    QWidget* page_ = nullptr;
    // The opening sessions answer while the constructor builds the first page.
    std::shared_ptr<SessionLogPrefetch> openingSessions_;
};

} // namespace corvane
