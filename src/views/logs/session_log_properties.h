#pragma once

#include "extensions/session_search.h"
#include "protocol/service/session_log_info.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace corvane {

class AppState;
class ElidedText;
class EntryListView;
class LogEntryListProp;
class RepeatedQueryFlag;

// The inspector beside the session table: the chosen session (its identity, its error, its log
// entries and its queries), or "Nothing selected". 400 wide at first (the user may widen or narrow
// it down to 300), with a divider along its left edge.
// Rebuilt by the page whenever the selection changes.
class SessionLogProperties : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kMinimumWidth = 300;
    static constexpr int kListHeight = 200;
    static constexpr int kLinesPerEntry = 3;

    SessionLogProperties(AppState& state, std::shared_ptr<SessionLogInfo> session, QWidget* parent = nullptr);

    const std::shared_ptr<SessionLogInfo>& session() const { return session_; }
    LogEntryListProp* logEntries() const { return logEntries_; }
    // Null when the session has no queries.
    EntryListView* queries() const { return queries_; }
    // One per query shape run 5 or more times, above the queries.
    const std::vector<RepeatedQueryFlag*>& repeatedFlags() const { return repeatedFlags_; }
    // The session's error as shown; null when it did not fail.
    ElidedText* errorText() const { return errorText_; }
    // The lines that say which entries failed ("1 stream message failed", "2 queries failed"); each
    // opens the first such entry's dialog. Empty when none failed.
    const std::vector<QPushButton*>& failureSummary() const { return failureSummary_; }

    // "1 stream message failed", "2 queries failed"; "" for none.
    static QString failedEntriesText(int count, const char* singular, const char* plural);

    // Marks the search's matches in the rows' texts and the error.
    void setSearch(const SearchQuery& query);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildEmpty();
    void buildSession();
    void openQuery(int row);
    void restyle();

    AppState& state_;
    std::shared_ptr<SessionLogInfo> session_;
    QLabel* header_ = nullptr;
    LogEntryListProp* logEntries_ = nullptr;
    EntryListView* queries_ = nullptr;
    std::vector<RepeatedQueryFlag*> repeatedFlags_;
    ElidedText* errorText_ = nullptr;
    std::vector<QPushButton*> failureSummary_;
};

} // namespace corvane
