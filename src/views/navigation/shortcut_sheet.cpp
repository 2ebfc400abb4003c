/*
 * Shows the shortcuts in a two-column table inside a dialog that is sized to fit them. The order
 * matters: column widths are measured with wrapping off, the dialog's width is settled from them
 * and the screen, and only then is wrapping turned on and the row heights taken. The table's
 * height is fixed to their sum, so it needs no scroll bars.
 */
#include "views/navigation/shortcut_sheet.h"

#include "views/dialogs/done_dialog.h"
#include "views/navigation/shortcut_list_model.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {

constexpr int sheetMargin = 16;

// The wider of the cells and the header, so neither is cut. The cast is needed because QTableView
// makes sizeHintForColumn protected while its base class has it public; the call is virtual and
// still runs the table's version.
int columnWanted(const QTableView& table, int column) {
    return std::max(static_cast<const QAbstractItemView&>(table).sizeHintForColumn(column),
                    table.horizontalHeader()->sectionSizeHint(column));
}

} // namespace

DoneDialog* showShortcutSheet(QWidget* parent) {
    auto* table = new QTableView;
    auto* model = new ShortcutListModel(shortcutSheetEntries(), table);
    table->setAccessibleName(QStringLiteral("Keyboard shortcuts"));
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wide enough that every action and its keys read whole on one line, unless the screen is
    // narrower: then the actions wrap onto more lines rather than being cut short.
    const int keysWidth = columnWanted(*table, ShortcutListModel::keys);
    const int chrome = 2 * table->frameWidth() + 2 * sheetMargin;
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    // Leaves 64 pixels of the screen free. With no screen the room is 0 and the width below comes
    // out as 480.
    const int room = screen != nullptr ? screen->availableGeometry().width() - 4 * sheetMargin : 0;
    // The upper bound is raised to at least 480 because std::clamp needs its bounds in order. With
    // columns of 300 and 150 and a chrome of 34 the sum is 484; a screen of 500 leaves room for
    // 436, so the width becomes 480.
    const int width = std::clamp(columnWanted(*table, ShortcutListModel::action) + keysWidth + chrome, 480,
                                 std::max(480, room));
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The action column takes what the keys leave, so the two fill the table exactly: 480 less 34
    // and 150 gives it 296, and longer actions wrap.
    table->setColumnWidth(ShortcutListModel::action, width - chrome - keysWidth);
    table->setColumnWidth(ShortcutListModel::keys, keysWidth);
    table->setWordWrap(true);
    // Row heights depend on the column widths and on wrapping, so both must be set before this.
    table->resizeRowsToContents();
    // Every line at once, no scrolling: the sheet is short.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < model->rowCount(); ++row) {
        height += table->rowHeight(row);
    }
    table->setFixedHeight(height);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* dialog = new DoneDialog(QStringLiteral("Keyboard Shortcuts"), width,
                                  QMargins(sheetMargin, sheetMargin, sheetMargin, 0), parent);
    dialog->setObjectName(QStringLiteral("shortcutSheet"));
    dialog->content()->addWidget(table);
    dialog->present();
    return dialog;
}

} // namespace corvane
