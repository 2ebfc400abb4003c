/*
 * Opens a dialog holding a table of all shortcut sheet entries and returns it after presenting it.
 * The table is for reading only, with editing, selection and focus turned off, and its height is
 * fixed to fit its rows.
 */
#include "views/navigation/shortcut_sheet.h"

#include "views/dialogs/done_dialog.h"
#include "views/navigation/shortcut_list_model.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace corvane {

DoneDialog* showShortcutSheet(QWidget* parent) {
    auto* dialog = new DoneDialog(QStringLiteral("Keyboard Shortcuts"), 480, QMargins(16, 16, 16, 0), parent);
    dialog->setObjectName(QStringLiteral("shortcutSheet"));
    // setModel() does not take ownership, so the dialog is made the model's parent and deletes it.
    auto* model = new ShortcutListModel(shortcutSheetEntries(), dialog);
    auto* table = new QTableView;
    table->setAccessibleName(QStringLiteral("Keyboard shortcuts"));
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The description column takes the width that the keys column, sized to its contents, leaves
    // over.
    table->horizontalHeader()->setSectionResizeMode(ShortcutListModel::action, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(ShortcutListModel::keys, QHeaderView::ResizeToContents);
    // Must come before the sum below, which reads the row heights this sets.
    table->resizeRowsToContents();
    // Every line at once, no scrolling: the sheet is short.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < model->rowCount(); ++row) {
        height += table->rowHeight(row);
    }
    table->setFixedHeight(height);
    // With the height fitted to the rows, a scroll bar would only take space from them.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dialog->content()->addWidget(table);
    dialog->present();
    return dialog;
}

} // namespace corvane
