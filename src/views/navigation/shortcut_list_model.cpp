/*
 * Serves the shortcut entries as a flat, read-only table with one row per entry. The model takes
 * its own copy of the entries when constructed and does not change them, so it has no change
 * signals to send.
 */
#include "views/navigation/shortcut_list_model.h"

namespace corvane {

ShortcutListModel::ShortcutListModel(std::vector<ShortcutSheetEntry> entries, QObject* parent)
    : QAbstractTableModel(parent)
    , entries_(std::move(entries)) {}

int ShortcutListModel::rowCount(const QModelIndex& parent) const {
    // Table cells have no children, so any valid parent has zero rows and columns.
    return parent.isValid() ? 0 : int(entries_.size());
}

int ShortcutListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ShortcutListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid or out of range indexes before the row is used to access the vector.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ShortcutSheetEntry& entry = entries_[std::size_t(index.row())];
    // The tool tip repeats the cell's text, so a line cut short in the view can still be read in
    // full.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        return index.column() == action ? entry.description : shortcutKeysText(entry.keys);
    }
    return {};
}

QVariant ShortcutListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return section == action ? QStringLiteral("Action") : QStringLiteral("Keys");
}

} // namespace corvane
