#pragma once

#include "business/session_log_state.h"
#include "extensions/failure_groups.h"

#include <QAbstractTableModel>

namespace corvane {

// The failure groups of the loaded sessions, one row each, most sessions first. Texts are made when
// asked for.
class FailureGroupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The most telling first: the page keeps the groups beside the representative trace.
    enum Column { count, failure, callers, lastSeen, firstSeen, frame, columnCount_ };

    explicit FailureGroupModel(QObject* parent = nullptr);

    // Regroups these sessions (a model reset). `projectPackage` names the project's own package.
    void setSessions(const SessionLogList& sessions, const std::string& projectPackage);

    const std::vector<FailureGroup>& groups() const { return groups_; }
    const FailureGroup& group(int row) const { return groups_[std::size_t(row)]; }
    // The row of the group with this signature, or -1.
    int rowOf(const FailureSignature& signature) const;
    // The session ids of one group, or of every group for -1.
    std::vector<std::int64_t> sessionIds(int row) const;
    const SessionLogList& sessions() const { return sessions_; }

    // "StateError: Order <n> not found", or the part that is known.
    static QString headline(const FailureSignature& signature);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString text(const FailureGroup& group, int column) const;

    SessionLogList sessions_;
    std::vector<FailureGroup> groups_;
};

} // namespace corvane
