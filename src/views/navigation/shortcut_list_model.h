/*
 * Declares a two-column, read-only table model over a fixed list of shortcut entries, for use with
 * a Qt item view.
 */
#pragma once

#include "views/navigation/main_shortcuts.h"

#include <QAbstractTableModel>

namespace corvane {

// The shortcut sheet's table: what each shortcut does, and its keys.
class ShortcutListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The values are the column numbers, and columnCount_ is their count, 2 here, so it has to
    // stay last.
    enum Column { action, keys, columnCount_ };

    explicit ShortcutListModel(std::vector<ShortcutSheetEntry> entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ShortcutSheetEntry> entries_;
};

} // namespace corvane
