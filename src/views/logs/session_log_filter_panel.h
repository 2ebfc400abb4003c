#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;

namespace corvane {

class AppState;

// The bar above the session table: refresh, the Follow switch, the endpoint and method drop-downs fed by the
// server's endpoint catalogue, the Open / Slow / Error boxes and "Log Settings". The choices live in
// AppState, so they survive leaving the page.
class SessionLogFilterPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDropDownWidth = 150;

    explicit SessionLogFilterPanel(AppState& state, QWidget* parent = nullptr);

    QToolButton* followButton() const { return follow_; }

Q_SIGNALS:
    void refreshRequested();
    void logSettingsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showChoices();
    void showCatalogue();
    void restyleIcons();

    AppState& state_;
    QToolButton* refresh_;
    // Follow live: checked while the page fetches the sessions again every few seconds.
    QToolButton* follow_;
    QPushButton* logSettings_;
    QComboBox* endpoint_;
    QComboBox* method_;
    QCheckBox* open_;
    QCheckBox* slow_;
    QCheckBox* error_;
};

} // namespace corvane
