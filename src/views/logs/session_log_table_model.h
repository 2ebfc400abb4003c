#pragma once

#include "business/session_log_state.h"
#include "extensions/session_search.h"

#include <QAbstractTableModel>

#include <optional>

namespace corvane {

// The sessions of one fetch as table rows, in the server's order; with a search, only those it
// matches. Cell texts are made when the view asks for them, so rows that are never scrolled into
// view cost nothing.
class SessionLogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { state, id, endpoint, method, duration, queries, time, server, columnCount_ };
    // The SessionStateIndicator of a row, for the state column.
    static constexpr int IndicatorRole = Qt::UserRole + 1;

    explicit SessionLogTableModel(SessionLogList sessions, QObject* parent = nullptr);

    // The session shown in this row.
    const std::shared_ptr<SessionLogInfo>& session(int row) const { return sessions_[shown_[size_t(row)]]; }
    // Every session of the fetch, shown or not.
    const SessionLogList& sessions() const { return sessions_; }
    // The rows of a new fetch, in place of the current ones (a model reset).
    void setSessions(SessionLogList sessions);
    // The row of the session with this id, or -1 (also when the search hides it).
    int rowOfId(std::int64_t id) const;
    // The row showing this very session, or -1.
    int rowOf(const std::shared_ptr<SessionLogInfo>& session) const;

    // Shows only the sessions the search matches, all of them for an empty one. Rows that stay keep
    // their identity for the views (a layout change): the chosen row stays chosen. The sessions'
    // texts are indexed once per fetch, when the first search needs them.
    void setSearch(const SearchQuery& query);
    const SearchQuery& search() const { return search_; }
    // Shows, of the sessions the search matches, only these (a failure group's); none: no such
    // bound. Like a search, rows that stay keep their identity. A new fetch keeps the bound by
    // session id until it is set again.
    void setOnly(std::optional<std::vector<std::int64_t>> ids);
    bool restricted() const { return only_.has_value(); }
    int totalCount() const { return int(sessions_.size()); }

    // Sorts the rows by a column (a stable sort: equal keys keep the server's order; absent values
    // come last either way); column -1 gives back the server's order. Rows keep their identity for
    // the views (a layout change), and a new fetch is shown in the same order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The line a row's tooltip gains when its session ran a query shape 5 or more times, or "".
    static QString repeatedQueryHint(const SessionLogInfo& session);

private:
    QVariant cellData(const QModelIndex& index, int role) const;
    // The positions the query matches; fromShown: among the rows shown for search_ when that bounds them.
    std::vector<std::size_t> matching(const SearchQuery& query, bool fromShown);
    // Of these positions, those within only_.
    std::vector<std::size_t> bounded(std::vector<std::size_t> positions) const;
    // These positions in the order of the chosen sort.
    std::vector<std::size_t> sorted(std::vector<std::size_t> positions) const;
    // Shows these positions in place of shown_, as a layout change.
    void show(std::vector<std::size_t> next);

    SessionLogList sessions_;
    // Positions in sessions_ of the rows, ascending.
    std::vector<std::size_t> shown_;
    SearchQuery search_;
    std::optional<SessionSearchIndex> index_;
    std::optional<std::vector<std::int64_t>> only_; // sorted
    int sortColumn_ = -1;                           // the server's order
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace corvane
