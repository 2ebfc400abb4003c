/*
 * Serves a session's records to a view as a flat list of rows. The static builders collect the
 * items, setItems() swaps them in under one model reset, and data() turns a record into an
 * EntryRow on each request. items_ and repeats_ are matched by row index, so they are replaced
 * together.
 */
#include "views/logs/entry_list_model.h"

#include "extensions/session_log_info_extension.h"

#include <type_traits>
#include <variant>

namespace corvane {

EntryListModel::EntryListModel(std::vector<Item> items, int linesPerEntry, QObject* parent)
    : QAbstractListModel(parent)
    , items_(std::move(items))
    , linesPerEntry_(linesPerEntry) {}

void EntryListModel::setItems(std::vector<Item> items, std::vector<int> repeats) {
    beginResetModel();
    items_ = std::move(items);
    repeats_ = std::move(repeats);
    // Gives each item a count: five items with an empty repeats end up with five zeros, and
    // surplus counts are dropped.
    repeats_.resize(items_.size());
    endResetModel();
}

std::vector<EntryListModel::Item> EntryListModel::logEntryItems(const SessionLogInfo& session) {
    std::vector<Item> items;
    const std::vector<ExtendedMessageLogEntry> messages = extendedMessageLog(session);
    if (!messages.empty()) {
        for (const ExtendedMessageLogEntry& message : messages) {
            items.emplace_back(message.message);
            // A message's entries go straight after its header row; a message with two entries
            // takes three rows.
            items.insert(items.end(), message.logs.begin(), message.logs.end());
        }
        return items;
    }
    items.reserve(session.logs.size());
    items.insert(items.end(), session.logs.begin(), session.logs.end());
    return items;
}

std::vector<EntryListModel::Item> EntryListModel::queryItems(const SessionLogInfo& session) {
    return {session.queries.begin(), session.queries.end()};
}

EntryRow EntryListModel::entryRow(int row) const {
    EntryRow shown = std::visit(
        [this](const auto& record) {
            using Record = typename std::decay_t<decltype(record)>::element_type;
            // The LogEntry overload is the one that takes a line count, so the branch has to be
            // chosen at compile time; the other record types have no such parameter.
            if constexpr (std::is_same_v<Record, LogEntry>) {
                return EntryRow::of(*record, linesPerEntry_);
            } else {
                return EntryRow::of(*record);
            }
        },
        items_[size_t(row)]);
    // The constructor leaves repeats_ empty, so rows of a model that never went through setItems()
    // keep the default of 0.
    if (size_t(row) < repeats_.size()) {
        shown.repeats = repeats_[size_t(row)];
    }
    return shown;
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    // Refuses invalid, out-of-range and nested indexes, because entryRow() indexes items_ without
    // a check of its own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
    case RowRole:
        return QVariant::fromValue(entryRow(index.row()));
    case Qt::DisplayRole:
        return entryRow(index.row()).text.section(QLatin1Char('\n'), 0, 0);
    case Qt::AccessibleTextRole:
        return entryRow(index.row()).accessibleName();
    default:
        return {};
    }
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Selectable for the repeated-query lines, which select their rows; the lists themselves take
    // no selection from the user.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace corvane
