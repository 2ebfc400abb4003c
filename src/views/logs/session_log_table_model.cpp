/*
 * Maps table rows to sessions through a list of positions: sessions_ holds a fetch in the order it
 * was given, and shown_ holds, for each row, an index into it. That list is computed by
 * matching(), which applies the search, then bounded(), which applies the id restriction, then
 * sorted(). A new fetch replaces everything within a model reset, while a changed search,
 * restriction or sort goes through show(), which moves persistent indexes along with their
 * sessions. Cell values are worked out on request from the session behind the row.
 */
#include "views/logs/session_log_table_model.h"

#include "extensions/repeated_queries.h"
#include "extensions/session_table_text.h"
#include "views/common/plain_label.h"
#include "views/logs/repeated_query_flag.h"
#include "views/logs/session_state_indicator.h"

#include <algorithm>
#include <variant>

namespace corvane {
namespace {

// A cell is one line: line breaks and tabs from the server would otherwise spill out of the fixed
// row height.
QString oneLine(const std::string& text) {
    // Each character is replaced one for one, so the length stays the same and "\r\n" becomes two
    // spaces.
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
    , sessions_(std::move(sessions)) {
    // Assigned directly, not through show(), because no view can hold an index into this model
    // yet. With only_ unset and no sort column, bounded() and sorted() hand the positions back
    // untouched.
    shown_ = sorted(bounded(matching(search_, false)));
}

void SessionLogTableModel::setSessions(SessionLogList sessions) {
    beginResetModel();
    sessions_ = std::move(sessions);
    // The index was built from the previous sessions, so it has to go before matching() runs; the
    // next non-empty query builds it again.
    index_.reset();
    shown_ = sorted(bounded(matching(search_, false)));
    endResetModel();
}

std::vector<std::size_t> SessionLogTableModel::matching(const SearchQuery& query, bool fromShown) {
    if (query.empty()) {
        std::vector<std::size_t> all(sessions_.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = i;
        }
        return all;
    }
    if (!index_) {
        index_.emplace(sessions_);
    }
    // Typing on at the end of a term can only drop rows: only the shown ones need a look.
    if (fromShown && narrows(query, search_)) {
        return matchingSessions(*index_, query, shown_);
    }
    return matchingSessions(*index_, query);
}

void SessionLogTableModel::setSearch(const SearchQuery& query) {
    if (query == search_) {
        return;
    }
    // This must run while search_ still holds the previous query: matching() compares the two to
    // decide whether the rows in shown_ are enough to look through. That shortcut is sound here
    // because only_ has not changed since shown_ was computed.
    std::vector<std::size_t> next = sorted(bounded(matching(query, true)));
    search_ = query;
    show(std::move(next));
}

void SessionLogTableModel::setOnly(std::optional<std::vector<std::int64_t>> ids) {
    if (ids) {
        // Sorting serves the binary search in bounded() and also makes the comparison below ignore
        // order: {7, 3} after {3, 7} changes nothing. An empty list is still a restriction and
        // hides every row; only nullopt lifts it.
        std::sort(ids->begin(), ids->end());
    }
    if (ids == only_) {
        return;
    }
    only_ = std::move(ids);
    // The whole fetch is matched again, not just the shown rows, since the new restriction may
    // bring back sessions the old one left out.
    show(sorted(bounded(matching(search_, false))));
}

std::vector<std::size_t> SessionLogTableModel::bounded(std::vector<std::size_t> positions) const {
    if (!only_) {
        return positions;
    }
    std::erase_if(positions, [this](std::size_t position) {
        const std::shared_ptr<SessionLogEntry>& entry = sessions_[position]->sessionLogEntry;
        // A session without an entry or without an id cannot be in the list, so any restriction
        // drops it.
        return !entry || !entry->id || !std::binary_search(only_->begin(), only_->end(), *entry->id);
    });
    return positions;
}

void SessionLogTableModel::sort(int column, Qt::SortOrder order) {
    if (column < -1 || column >= columnCount_) {
        return;
    }
    sortColumn_ = column;
    sortOrder_ = order;
    // Sorting never changes which sessions are shown, so the current positions are reordered
    // without matching again.
    std::vector<std::size_t> next = shown_;
    std::sort(next.begin(), next.end()); // back to the server's order, which ties keep
    show(sorted(std::move(next)));
}

std::vector<std::size_t> SessionLogTableModel::sorted(std::vector<std::size_t> positions) const {
    if (sortColumn_ < 0) {
        return positions;
    }
    // What a column sorts by: failed, then slow, then open for the state; numbers as numbers; texts
    // by character code. Absent values compare as none.
    using Key = std::variant<std::monostate, double, std::string>;
    const auto keyOf = [this](std::size_t position) -> Key {
        const SessionLogInfo& info = *sessions_[position];
        const SessionLogEntry* entry = info.sessionLogEntry.get();
        if (!entry) {
            return {};
        }
        switch (Column(sortColumn_)) {
        case state: {
            const SessionStateIndicator indicator = SessionStateIndicator::of(info);
            // The weights let a graver mark outrank all lesser ones together: with marks of 0 or
            // 1, failed alone gives 4, while slow and open together give 3.
            return double(indicator.failed * 4 + indicator.slow * 2 + indicator.open);
        }
        case id:
            return entry->id ? Key(double(*entry->id)) : Key();
        case endpoint:
            return entry->endpoint ? Key(*entry->endpoint) : Key();
        case method:
            return entry->method ? Key(*entry->method) : Key();
        case duration:
            return entry->duration ? Key(*entry->duration) : Key();
        case queries:
            return entry->numQueries ? Key(double(*entry->numQueries)) : Key();
        case time:
            return double(entry->time.microsecondsSinceEpoch());
        case server:
            return entry->serverId;
        case columnCount_:
            break;
        }
        return {};
    };
    // Keys are computed once per row up front, so the comparisons do not build indicators or copy
    // texts again.
    std::vector<std::pair<Key, std::size_t>> keyed;
    keyed.reserve(positions.size());
    for (std::size_t position : positions) {
        keyed.emplace_back(keyOf(position), position);
    }
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    // Descending swaps the operands instead of reversing the result, which keeps ties in their
    // incoming order and absent values at the end. Durations 5, none, 9 become 5, 9, none
    // ascending and 9, 5, none descending. Two absent values compare as equal.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        const bool aNone = a.first.index() == 0;
        const bool bNone = b.first.index() == 0;
        if (aNone || bNone) {
            return !aNone && bNone; // absent last
        }
        return descending ? b.first < a.first : a.first < b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        positions[i] = keyed[i].second;
    }
    return positions;
}

void SessionLogTableModel::show(std::vector<std::size_t> next) {
    if (next == shown_) {
        return;
    }
    // Views must hear of the change while shown_ still describes the old rows.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    // Where each session of the old rows goes: its new row, or gone.
    std::vector<int> rowOfPosition(sessions_.size(), -1);
    for (std::size_t row = 0; row < next.size(); ++row) {
        rowOfPosition[next[row]] = int(row);
    }
    // Read only after the signal above, because its receivers may create persistent indexes in
    // response, and those need moving too.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        // Goes from old row to position to new row, so shown_ must not be replaced before this
        // loop ends. With shown_ {0, 1, 2, 3} and next {3, 1}, rowOfPosition is {-1, 1, -1, 0}:
        // old row 3 moves to row 0, and old row 2 is gone.
        const int row = rowOfPosition[shown_[size_t(index.row())]];
        // A vanished row still adds an invalid index, since the two lists are paired by place.
        after.append(row < 0 ? QModelIndex() : createIndex(row, index.column()));
    }
    shown_ = std::move(next);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

int SessionLogTableModel::rowOfId(std::int64_t id) const {
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        const std::shared_ptr<SessionLogEntry>& entry = sessions_[shown_[row]]->sessionLogEntry;
        // An entry without an id never equals the number sought. If several rows share the id, the
        // topmost wins.
        if (entry && entry->id == id) {
            return int(row);
        }
    }
    return -1;
}

int SessionLogTableModel::rowOf(const std::shared_ptr<SessionLogInfo>& session) const {
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        // Compares pointers, not ids: another object describing the same session does not match.
        if (sessions_[shown_[row]] == session) {
            return int(row);
        }
    }
    return -1;
}

int SessionLogTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

int SessionLogTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant SessionLogTableModel::data(const QModelIndex& index, int role) const {
    // session() does no range check of its own, so a stale or foreign index has to be stopped
    // here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    QVariant value = cellData(index, role);
    // The repeated-query hint is worked out for tooltips only, which spares painting that cost.
    if (role != Qt::ToolTipRole) {
        return value;
    }
    // Every cell of the row carries the hint, so it shows wherever the pointer rests.
    const QString hint = repeatedQueryHint(*session(index.row()));
    const QString text = value.toString();
    if (hint.isEmpty()) {
        return value.isNull() ? value : QVariant(plainToolTip(text));
    }
    return plainToolTip(text.isEmpty() ? hint : text + u'\n' + hint);
}

QString SessionLogTableModel::repeatedQueryHint(const SessionLogInfo& session) {
    const std::vector<RepeatedQuery> repeated = repeatedQueries(session);
    if (repeated.empty()) {
        return {};
    }
    QString hint = RepeatedQueryFlag::titleText(repeated.front());
    // Only the first repeated query is named; with three of them the line ends in "(and 2 more)".
    if (repeated.size() > 1) {
        hint += QStringLiteral(" (and %1 more)").arg(repeated.size() - 1);
    }
    return hint;
}

QVariant SessionLogTableModel::cellData(const QModelIndex& index, int role) const {
    const SessionLogInfo& session = *this->session(index.row());
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    // Handled ahead of the check for a missing entry, because the indicator is derived from the
    // session as a whole. This column has no display text.
    if (index.column() == state) {
        if (role == IndicatorRole) {
            return QVariant::fromValue(SessionStateIndicator::of(session));
        }
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
            return SessionStateIndicator::accessibleText(session);
        }
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    if (!session.sessionLogEntry) {
        return QString();
    }
    // Text columns start at id, so id becomes 0 and endpoint 1. The cast holds only while
    // SessionTextColumn keeps the same order as Column.
    const auto column = static_cast<SessionTextColumn>(index.column() - id);
    QString text = oneLine(sessionCellText(*session.sessionLogEntry, column));
    if (role == Qt::ToolTipRole) {
        if (text.size() <= 24) {
            return {}; // fits its column; a tooltip would only repeat it
        }
        // Only the tooltip is shortened; the display and accessible texts stay whole.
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
    // Indexed by Column, so the titles must follow the enum's order. The state column's title is
    // blank, which is why the accessible text below supplies a word for it.
    static const char* const headers[] = {"",         "Session ID", "Endpoint", "Method",
                                          "Duration", "Queries",    "Time",     "Server"};
    if (role == Qt::DisplayRole) {
        return QString::fromLatin1(headers[section]);
    }
    if (role == Qt::AccessibleTextRole) {
        return section == state ? QStringLiteral("State") : QString::fromLatin1(headers[section]);
    }
    if (role == Qt::InitialSortOrderRole) {
        // A first click puts failures, the newest, the longest and the most queries on top.
        const bool figure = section == state || section == duration || section == queries || section == time;
        return int(figure ? Qt::DescendingOrder : Qt::AscendingOrder);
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
