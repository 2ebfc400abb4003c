#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace corvane {

class AppState;
class HealthState;

// The health page's toolbar: refresh on the left, the span button on the right. The span button
// opens a menu of the three spans; choosing one sets the span, which fetches again.
class HealthToolbar : public QWidget {
    Q_OBJECT
public:
    HealthToolbar(AppState& state, HealthState& health, QWidget* parent = nullptr);

    QToolButton* refreshButton() const { return refresh_; }
    QPushButton* spanButton() const { return span_; }
    // The span menu while it is open (made on first use).
    QMenu* spanMenu() const { return menu_; }
    void openSpanMenu();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSpan();
    void restyle();

    AppState& state_;
    QToolButton* refresh_;
    QPushButton* span_;
    QLabel* spanName_;
    QLabel* dropDown_;
    QMenu* menu_ = nullptr;
};

} // namespace corvane
