#include "views/logs/session_log_table_model.h"

#include "extensions/repeated_queries.h"
#include "extensions/session_table_text.h"
#include "views/logs/repeated_query_flag.h"
#include "views/logs/session_state_indicator.h"

namespace corvane {
namespace {

// A cell is one line: line breaks and tabs from the server would otherwise spill out of the fixed
// row height.
QString oneLine(const std::string& text) {
    QString out = QString::fromStdString(text);
    for (QChar& c : out) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    return out;
}

// Long texts are shown whole in the tooltip, up to a size a tooltip can hold.
constexpr qsizetype kToolTipLimit = 1000;

} // namespace

SessionLogTableModel::SessionLogTableModel(SessionLogList sessions, QObject* parent)
    : QAbstractTableModel(parent)
    , sessions_(std::move(sessions)) {}

void SessionLogTableModel::setSessions(SessionLogList sessions) {
    beginResetModel();
    sessions_ = std::move(sessions);
    endResetModel();
}

int SessionLogTableModel::rowOfId(std::int64_t id) const {
    for (std::size_t row = 0; row < sessions_.size(); ++row) {
        const std::shared_ptr<SessionLogEntry>& entry = sessions_[row]->sessionLogEntry;
        if (entry && entry->id == id) {
            return int(row);
        }
    }
    return -1;
}

int SessionLogTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(sessions_.size());
}

int SessionLogTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant SessionLogTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    QVariant value = cellData(index, role);
    if (role != Qt::ToolTipRole) {
        return value;
    }
    // Every cell of the row carries the hint, so it shows wherever the pointer rests.
    const QString hint = repeatedQueryHint(*sessions_[index.row()]);
    if (hint.isEmpty()) {
        return value;
    }
    const QString text = value.toString();
    return text.isEmpty() ? hint : text + u'\n' + hint;
}

QString SessionLogTableModel::repeatedQueryHint(const SessionLogInfo& session) {
    const std::vector<RepeatedQuery> repeated = repeatedQueries(session);
    if (repeated.empty()) {
        return {};
    }
    QString hint = RepeatedQueryFlag::titleText(repeated.front());
    if (repeated.size() > 1) {
        hint += QStringLiteral(" (and %1 more)").arg(repeated.size() - 1);
    }
    return hint;
}

QVariant SessionLogTableModel::cellData(const QModelIndex& index, int role) const {
    const SessionLogInfo& session = *sessions_[index.row()];
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    if (index.column() == state) {
        if (role == IndicatorRole) {
            return QVariant::fromValue(SessionStateIndicator::of(session));
        }
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
            return SessionStateIndicator::of(session).accessibleText();
        }
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    if (!session.sessionLogEntry) {
        return QString();
    }
    const auto column = static_cast<SessionTextColumn>(index.column() - id);
    QString text = oneLine(sessionCellText(*session.sessionLogEntry, column));
    if (role == Qt::ToolTipRole) {
        if (text.size() <= 24) {
            return {}; // fits its column; a tooltip would only repeat it
        }
        if (text.size() > kToolTipLimit) {
            text.truncate(kToolTipLimit);
            text += QChar(0x2026);
        }
    }
    return text;
}

QVariant SessionLogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    static const char* const headers[] = {"",         "Session ID", "Endpoint", "Method",
                                          "Duration", "Queries",    "Time",     "Server"};
    if (role == Qt::DisplayRole) {
        return QString::fromLatin1(headers[section]);
    }
    if (role == Qt::AccessibleTextRole) {
        return section == state ? QStringLiteral("State") : QString::fromLatin1(headers[section]);
    }
    return {};
}

Qt::ItemFlags SessionLogTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace corvane
