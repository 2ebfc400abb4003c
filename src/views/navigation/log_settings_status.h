#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

namespace corvane {

class AppState;

// The status bar's word on log settings. While a temporary change of the current project is on, a
// countdown ("Debug logging on all endpoints · reverts in 42 min") whose menu puts it back now,
// extends it by an hour or keeps it for good. Beside it, how the latest save, clear or revert ended
// ("Saving failed: ..."), also when the dialog that started it is long closed; failures in red.
class LogSettingsStatus : public QWidget {
    Q_OBJECT
public:
    explicit LogSettingsStatus(AppState& state, QWidget* parent = nullptr);

    QToolButton* countdown() const { return countdown_; }
    QLabel* outcome() const { return outcome_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showOutcome();
    void showCountdown();

    AppState& state_;
    QToolButton* countdown_;
    QLabel* outcome_;
    QTimer* tick_;
    bool recolouring_ = false;
};

} // namespace corvane
