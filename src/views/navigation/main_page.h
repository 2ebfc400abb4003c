#pragma once

#include <QWidget>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace corvane {

class AppState;
class NavigationRail;

// The window's content while signed in: with a connection, the navigation rail, the selected page
// and the status bar; without one, only "No project configured".
class MainPage : public QWidget {
    Q_OBJECT
public:
    explicit MainPage(AppState& state, QWidget* parent = nullptr);

private:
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
};

} // namespace corvane
