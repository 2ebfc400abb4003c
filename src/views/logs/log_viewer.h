#pragma once

#include "extensions/session_search.h"
#include <QPointer>

#include <QWidget>

class QSplitter;
class QStackedLayout;
class QTimer;
class QToolButton;

namespace corvane {

class AppState;
class PageSight;
class FailuresPanel;
class OlderSessionsBar;
class SessionSortButton;
class SessionLogFilterPanel;
class SessionLogFollower;
class SessionLogPrefetch;
class SessionLogProperties;
class SessionLogState;
class SessionLogTable;

// The "Sessions" page: the filter bar above the latest sessions of the server (a spinner while they
// load, the error page when the fetch failed), with the table beside the inspector of the chosen
// session. It owns the page's state, so leaving the page drops the list and the selection. The
// splitter between table and inspector and the table's column widths are kept in the preferences.
class LogViewer : public QWidget {
    Q_OBJECT
public:
    // openingSessions: the first answer, asked for before the page existed (at start), if any.
    explicit LogViewer(AppState& state, std::shared_ptr<SessionLogPrefetch> openingSessions = nullptr,
                       QWidget* parent = nullptr);
    ~LogViewer() override;

    SessionLogState& sessionLogState() { return *sessionLog_; }
    SessionLogFilterPanel* filterPanel() const { return filterPanel_; }
    // Follow live; paused while the page cannot be seen (hidden or minimised window, a dialog in
    // front of it).
    SessionLogFollower* follower() const { return follower_; }
    // Null unless the sessions are shown.
    SessionLogTable* table() const { return showingSessions_ ? table_ : nullptr; }
    SessionLogProperties* inspector() const { return showingSessions_ ? inspector_ : nullptr; }
    QSplitter* splitter() const { return showingSessions_ ? splitter_ : nullptr; }
    // The switch of the Failures mode, above the table; null until the first list is shown.
    QToolButton* failuresButton() const { return failuresButton_; }
    // "Sort" above the table and "Load older sessions" below it; null until the first list is shown.
    SessionSortButton* sortButton() const { return sortButton_; }
    OlderSessionsBar* olderSessions() const { return showingSessions_ ? olderBar_ : nullptr; }
    // The failure groups above the table while the Failures mode is on; null otherwise.
    FailuresPanel* failures() const { return showingSessions_ && failuresOn_ ? failures_ : nullptr; }

    // The refresh button: fetch again with the current filter, nothing selected.
    void refresh();
    // The Log Settings button: a successful Clear Logs fetches again.
    void openLogSettings();
    // Ctrl+F: into the search field.
    void focusSearch();
    // The panes F6 moves between, in order: the filter bar, the table (or what stands in its place
    // while loading or after a failure) and the inspector.
    QList<QWidget*> panes() const;

protected:
private:
    void updateFollowPause();
    // The search field changed: the table shows the matching sessions of the list, the inspector
    // marks the matches; a chosen session that no longer matches is let go.
    void applySearch(const QString& text);
    void showSearchCount();
    void searchAccepted();
    void showSessions();
    void showSelection();
    void rememberLayout();
    void buildSessionsView();
    // The Failures mode: the groups shown above the table, which shows the chosen group's sessions.
    void showFailures(bool on);
    void applyFailureGroup();
    // An older page arrived, failed or is on its way: the table and the bar below it follow.
    void showOlderSessions();
    // A chosen session that the table no longer shows is let go.
    void dropHiddenSelection();

    AppState& state_;
    SessionLogState* sessionLog_;
    SessionLogFilterPanel* filterPanel_;
    QStackedLayout* body_;
    QWidget* loadingView_;
    QWidget* errorView_ = nullptr;
    // Built with the first list and kept: every fetch refills the same table, so the widgets (and
    // what the style caches for them) are not made anew for each one.
    QSplitter* splitter_ = nullptr;
    SessionLogTable* table_ = nullptr;
    SessionLogProperties* inspector_ = nullptr;
    QSplitter* tableColumn_ = nullptr; // the failure groups above the table
    FailuresPanel* failures_ = nullptr;
    QToolButton* failuresButton_ = nullptr;
    SessionSortButton* sortButton_ = nullptr;
    OlderSessionsBar* olderBar_ = nullptr;
    bool failuresOn_ = false;
    bool showingSessions_ = false;
    // The list shown came from the fetch that follows the last loading state: the next one may
    // keep the user's view.
    bool listShown_ = false;
    SessionLogFollower* follower_;
    // The window whose state and dialogs pause following.
    // A drag reports every step: the layout is written once it rests.
    QTimer* rememberLayoutSoon_;
    SearchQuery search_;
    PageSight* sight_ = nullptr;
};

} // namespace corvane
