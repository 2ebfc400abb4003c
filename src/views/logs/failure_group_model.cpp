/*
 * Turns a list of sessions into a table of failure groups and answers questions about it.
 * setSessions stores the list and derives the groups from it; after that data() reads one group
 * per row and builds its strings through text(), keeping no cached copy. A group refers to its
 * sessions by position in the stored list, so the two belong together. Rows can move at the next
 * regrouping, while a signature can be looked up again with rowOf.
 */
#include "views/logs/failure_group_model.h"

#include "extensions/formatters.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr qsizetype kToolTipLimit = 1000;

QString localTime(const DateTime& time) {
    return QString::fromStdString(formatters::dateFormat().format(time.toLocal()));
}

} // namespace

FailureGroupModel::FailureGroupModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void FailureGroupModel::setSessions(const SessionLogList& sessions, const std::string& projectPackage) {
    beginResetModel();
    // Both members change inside the reset, because the positions in each group index sessions_: a
    // new list beside old groups would point at the wrong sessions or past the end.
    sessions_ = sessions;
    groups_ = groupFailures(sessions_, projectPackage);
    endResetModel();
}

int FailureGroupModel::rowOf(const FailureSignature& signature) const {
    const auto found = std::find_if(groups_.begin(), groups_.end(),
                                    [&](const FailureGroup& group) { return group.signature == signature; });
    // A row and an index into groups_ are the same number, so the distance from begin() is the
    // row.
    return found == groups_.end() ? -1 : int(found - groups_.begin());
}

// A row outside the table, -1 included, collects from the groups one after another. Sessions
// without an id are left out, so the result can be shorter than the count shown: a group of 3 with
// one missing id yields 2.
std::vector<std::int64_t> FailureGroupModel::sessionIds(int row) const {
    std::vector<std::int64_t> ids;
    const auto add = [&](const FailureGroup& group) {
        for (std::size_t position : group.sessions) {
            if (const auto& id = sessions_[position]->sessionLogEntry->id) {
                ids.push_back(*id);
            }
        }
    };
    if (row >= 0 && row < rowCount()) {
        add(group(row));
    } else {
        std::for_each(groups_.begin(), groups_.end(), add);
    }
    return ids;
}

QString FailureGroupModel::headline(const FailureSignature& signature) {
    const QString kind = QString::fromStdString(signature.kind);
    const QString message = QString::fromStdString(signature.message);
    if (kind.isEmpty()) {
        return message;
    }
    return message.isEmpty() ? kind : kind + QStringLiteral(": ") + message;
}

int FailureGroupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(groups_.size());
}

int FailureGroupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QString FailureGroupModel::text(const FailureGroup& group, int column) const {
    switch (Column(column)) {
    case count:
        return QString::number(group.sessions.size());
    case failure: {
        QString text = headline(group.signature);
        if (group.failure.source != FailureSource::session) {
            text +=
                QStringLiteral(" (in a %1)").arg(QString::fromUtf8(failureSourceName(group.failure.source)));
        }
        return text;
    }
    case frame:
        return QString::fromStdString(group.signature.frame);
    case firstSeen:
        return localTime(group.firstSeen);
    case lastSeen:
        return localTime(group.lastSeen);
    case callers: {
        QStringList names;
        for (const std::string& caller : group.callers) {
            names << QString::fromStdString(caller);
        }
        return names.join(QStringLiteral(", "));
    }
    case columnCount_:
        break;
    }
    return {};
}

QVariant FailureGroupModel::data(const QModelIndex& index, int role) const {
    // group() indexes without a range check, so an index that is invalid, belongs to another model
    // or lies outside the table must be turned away here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const FailureGroup& group = this->group(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(group, index.column());
    case Qt::AccessibleTextRole:
        // A bare number says little when read aloud, so this column gets its unit: 1 becomes "1
        // session" and 4 becomes "4 sessions".
        if (index.column() == count) {
            return group.sessions.size() == 1 ? QStringLiteral("1 session")
                                              : QStringLiteral("%1 sessions").arg(group.sessions.size());
        }
        return text(group, index.column());
    case Qt::ToolTipRole:
        if (index.column() == failure) {
            QString error = QString::fromStdString(group.failure.error);
            // An error of 1200 UTF-16 units is cut to the first 1000 plus an ellipsis, 1001 in
            // all; one of exactly 1000 stays whole.
            if (error.size() > kToolTipLimit) {
                error.truncate(kToolTipLimit);
                error += QChar(0x2026);
            }
            return error;
        }
        if (index.column() == callers) {
            return text(group, callers);
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant FailureGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_) {
        return {};
    }
    // Must follow the order of Column, which indexes it: callers is 2 and gives "Endpoints", frame
    // is 5 and gives "Where". The range check above keeps section within these six.
    static const char* const headers[] = {"Sessions",  "Failure",    "Endpoints",
                                          "Last seen", "First seen", "Where"};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return QString::fromLatin1(headers[section]);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

Qt::ItemFlags FailureGroupModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace corvane
