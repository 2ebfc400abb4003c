#pragma once

#include "business/session_log_state.h"

#include <QAbstractTableModel>

namespace corvane {

// The sessions of one fetch as table rows, in the server's order. Cell texts are made when the view
// asks for them, so rows that are never scrolled into view cost nothing.
class SessionLogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { state, id, endpoint, method, duration, queries, time, server, columnCount_ };
    // The SessionStateIndicator of a row, for the state column.
    static constexpr int IndicatorRole = Qt::UserRole + 1;

    explicit SessionLogTableModel(SessionLogList sessions, QObject* parent = nullptr);

    const std::shared_ptr<SessionLogInfo>& session(int row) const { return sessions_[row]; }
    const SessionLogList& sessions() const { return sessions_; }
    // The rows of a new fetch, in place of the current ones (a model reset).
    void setSessions(SessionLogList sessions);
    // The row of the session with this id, or -1.
    int rowOfId(std::int64_t id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The line a row's tooltip gains when its session ran a query shape 5 or more times, or "".
    static QString repeatedQueryHint(const SessionLogInfo& session);

private:
    QVariant cellData(const QModelIndex& index, int role) const;

    SessionLogList sessions_;
};

} // namespace corvane
