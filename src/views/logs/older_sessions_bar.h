#pragma once

#include "business/session_log_state.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace corvane {

// The end of the session table: "Load older sessions" (a button, so Tab, Space and a screen
// reader's Press reach it as a click does) and a line saying how paging back stands: loading, the
// error of a failed page (asking again retries) or "No older sessions".
class OlderSessionsBar : public QWidget {
    Q_OBJECT
public:
    explicit OlderSessionsBar(QWidget* parent = nullptr);

    // Shows where paging back stands; `loaded` is the number of sessions loaded.
    void setStatus(const OlderSessions& status, std::size_t loaded);

    QPushButton* button() const { return button_; }
    QLabel* line() const { return line_; }

    // The line's text for a status ("" for none).
    static QString lineText(const OlderSessions& status, std::size_t loaded);

Q_SIGNALS:
    // The button was pressed, however (mouse, keyboard, accessible action).
    void loadRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QPushButton* button_;
    QLabel* line_;
    OlderSessions::Phase phase_ = OlderSessions::Phase::more;
};

} // namespace corvane
