#pragma once

#include "protocol/service/session_log_info.h"
#include "views/logs/entry_row.h"

#include <QAbstractListModel>

#include <memory>
#include <variant>
#include <vector>

namespace corvane {

// The rows of one of the inspector's lists: log entries under their stream messages, or queries.
// A row's text is made when it is asked for, so rows never shown cost nothing.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Item = std::variant<std::shared_ptr<MessageLogEntry>, std::shared_ptr<LogEntry>,
                              std::shared_ptr<QueryLogEntry>>;

    enum Role { RowRole = Qt::UserRole + 1 };

    EntryListModel(std::vector<Item> items, int linesPerEntry, QObject* parent = nullptr);

    // Another session's rows, as one reset. repeats: per row, how often its query's shape ran when
    // that makes it a repeated query (0 otherwise); empty for none.
    void setItems(std::vector<Item> items, std::vector<int> repeats = {});

    // The log entry list: with messages, each message followed by its own log entries (entries
    // of no message are left out); without, every log entry; in the session's order.
    static std::vector<Item> logEntryItems(const SessionLogInfo& session);
    static std::vector<Item> queryItems(const SessionLogInfo& session);

    const Item& item(int row) const { return items_[size_t(row)]; }
    EntryRow entryRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<Item> items_;
    std::vector<int> repeats_;
    int linesPerEntry_;
};

} // namespace corvane
