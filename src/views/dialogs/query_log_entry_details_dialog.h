#pragma once

#include "protocol/service/query_log_entry.h"
#include "views/dialogs/done_dialog.h"

#include <memory>

namespace corvane {

class AppState;

// "Query Details": the SQL in full, its status, row count and server, then its error and stack
// trace when it failed.
class QueryLogEntryDetailsDialog : public DoneDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;

    QueryLogEntryDetailsDialog(AppState& state, std::shared_ptr<QueryLogEntry> query, QWidget* parent);

    // "Returned 1 row", "Returned 0 rows" (also when the count is absent), "Returned 2 rows".
    static QString returnedText(std::optional<std::int64_t> numRows);
    static QString serverText(const std::string& serverId);

private:
    std::shared_ptr<QueryLogEntry> query_;
};

} // namespace corvane
