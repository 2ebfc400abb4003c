#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QAction;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvane {

class AppState;

// The bar above the session table: refresh, the Follow switch, the endpoint and method drop-downs fed
// by the server's endpoint catalogue, the Open / Slow / Error boxes, the search over the loaded
// sessions and "Log Settings". The server-side choices live in AppState, so they survive leaving the
// page.
class SessionLogFilterPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDropDownWidth = 150;
    static constexpr int kDropDownMinimumWidth = 90;

    explicit SessionLogFilterPanel(AppState& state, QWidget* parent = nullptr);

    QToolButton* followButton() const { return follow_; }
    QLineEdit* searchField() const { return search_; }
    QLabel* searchCount() const { return count_; }
    // Ctrl+F: the cursor into the search field, its text selected.
    void focusSearch();
    // "12 of 100" beside the field; hidden for an empty search or when no sessions are shown.
    // `problem`: a field term of the search that was left out, said after the count.
    void showSearchCount(int shown, int total, const QString& problem = {});
    void hideSearchCount();

Q_SIGNALS:
    void refreshRequested();
    void logSettingsRequested();
    // Every change of the search text, as typed.
    void searchChanged(const QString& text);
    // Enter in the search field: on to the sessions.
    void searchAccepted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showChoices();
    // From the bar's first paint on, the drop-downs offer the endpoints of the server's catalogue.
    void askForCatalogue();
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
    QLineEdit* search_;
    QAction* searchIcon_;  // the magnifier before the text
    QAction* clearSearch_; // after the text, shown while there is text
    QLabel* count_;
    bool catalogueSoon_ = false;
    bool catalogueAsked_ = false;
};

} // namespace corvane
