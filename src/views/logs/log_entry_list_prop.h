#pragma once

#include "protocol/service/session_log_info.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace corvane {

class AppState;
class EntryListView;
class ListProperty;

// "Log Entries": the session's log entries under the stream messages they belong to. A click on an
// entry opens its details, on a failed message its error; "Expand" opens the larger viewer.
class LogEntryListProp : public QWidget {
    Q_OBJECT
public:
    LogEntryListProp(AppState& state, std::shared_ptr<SessionLogInfo> session, int listHeight,
                     bool showExpand, int linesPerEntry, QWidget* parent = nullptr);

    // Another session's entries in the same list.
    void setSession(std::shared_ptr<SessionLogInfo> session);

    // Null when the session has nothing to list.
    EntryListView* list() const;
    QPushButton* expandButton() const { return expand_; }

private:
    void openEntry(int row);
    void openExpanded();

    AppState& state_;
    std::shared_ptr<SessionLogInfo> session_;
    EntryListView* list_;
    ListProperty* block_;
    QPushButton* expand_ = nullptr;
};

} // namespace corvane
