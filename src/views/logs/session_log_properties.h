#pragma once

#include "extensions/session_search.h"
#include "protocol/service/session_log_info.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace corvane {

class AppState;
class ElidedLabel;
class ElidedText;
class EntryListView;
class ListProperty;
class LogEntryListProp;
class RepeatedQueryFlag;
class SessionTimelineView;

// The inspector beside the session table: the chosen session (its identity, its error, its
// timeline, its log entries and its queries), or "Nothing selected". 400 wide at first (the user may
// widen or narrow it down to 300), with a divider along its left edge.
// Made once by the page and given each chosen session: its lists and labels are updated in place
// (they are built for the first one).
class SessionLogProperties : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kMinimumWidth = 300;
    static constexpr int kListHeight = 200;
    static constexpr int kLinesPerEntry = 3;

    explicit SessionLogProperties(AppState& state, std::shared_ptr<SessionLogInfo> session = nullptr,
                                  QWidget* parent = nullptr);

    // Shows this session (or "Nothing selected" for none); the same session again changes nothing.
    void setSession(std::shared_ptr<SessionLogInfo> session);
    const std::shared_ptr<SessionLogInfo>& session() const { return session_; }

    LogEntryListProp* logEntries() const;
    // Null when the session has no queries.
    EntryListView* queries() const;
    // One per query shape run 5 or more times, above the queries; activating one selects its rows.
    const std::vector<RepeatedQueryFlag*>& repeatedFlags() const { return repeatedFlags_; }
    // The session's error as shown; null when it did not fail.
    ElidedText* errorText() const { return errorText_; }
    // The lines that say which entries failed ("1 stream message failed", "2 queries failed"); each
    // opens the first such entry's dialog. Empty when none failed.
    const std::vector<QPushButton*>& failureSummary() const { return failureSummary_; }
    SessionTimelineView* timeline() const;
    // "SQL 121 ms of 170 ms (71 %) in 14 queries"
    QLabel* timelineSummary() const { return timelineSummary_; }

    // "1 stream message failed", "2 queries failed"; "" for none.
    static QString failedEntriesText(int count, const char* singular, const char* plural);

    // Marks the search's matches in the rows' texts and the error.
    void setSearch(const SearchQuery& query);
    // Selects the queries of a repeated shape in the Queries list and brings them into sight.
    void showRepeated(const RepeatedQueryFlag* flag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildEmpty();
    QScrollArea* buildSession();
    void showError();
    void showFailedEntries();
    void showRepeatedFlags();
    void openQuery(int row);
    void restyle();

    AppState& state_;
    std::shared_ptr<SessionLogInfo> session_;
    SearchQuery search_;
    QStackedLayout* pages_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QScrollArea* sessionPage_ = nullptr;
    std::vector<QLabel*> headers_;
    std::vector<QLabel*> titles_;
    ElidedLabel* idText_ = nullptr;
    ElidedLabel* endpointText_ = nullptr;
    ElidedLabel* methodText_ = nullptr;
    QVBoxLayout* errorSlot_ = nullptr; // the exception view and its divider, when the session failed
    QWidget* errorBlock_ = nullptr;
    ElidedText* errorText_ = nullptr;
    QWidget* failureBlock_ = nullptr;
    QPushButton* failedMessagesLine_ = nullptr;
    QPushButton* failedQueriesLine_ = nullptr;
    std::vector<QPushButton*> failureSummary_;
    QLabel* timelineSummary_ = nullptr;
    SessionTimelineView* timeline_ = nullptr;
    LogEntryListProp* logEntries_ = nullptr;
    QVBoxLayout* flagSlot_ = nullptr;
    std::vector<RepeatedQueryFlag*> repeatedFlags_;
    EntryListView* queries_ = nullptr;
    ListProperty* queriesBlock_ = nullptr;
};

} // namespace corvane
