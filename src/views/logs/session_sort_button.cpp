/*
 * Offers the table's sort orders as a menu and shows the current one on the button. Every change
 * goes one way: a menu entry calls choose(), which asks next() for the new order and hands it to
 * the table; the header's sortIndicatorChanged then brings showOrder() to update label and check
 * marks. The header alone holds the order, so a click on it and a choice here cannot disagree. The
 * table needs its model before the button is constructed, since the first label already reads it.
 */
#include "views/logs/session_sort_button.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace corvane {

SessionSortButton::SessionSortButton(QTableView& table, QWidget* parent)
    : QToolButton(parent)
    , table_(table) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setToolTip(QStringLiteral("Sort the loaded sessions (as a click on a column header does)"));
    connect(this, &QToolButton::clicked, this, &SessionSortButton::openMenu);
    connect(table_.horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &SessionSortButton::showOrder);
    // The signal reports only later changes, so the order the header starts with is read once
    // here.
    showOrder();
}

SessionSortButton::Order SessionSortButton::next(Order current, int chosen, Qt::SortOrder initial) {
    if (chosen < 0) {
        // The order is fixed here, so choosing the server's order twice gives the same result and
        // never reverses.
        return {-1, Qt::AscendingOrder};
    }
    // With column 2 ascending, choosing 2 gives 2 descending; choosing 4, whose first order is
    // descending, gives 4 descending.
    if (chosen == current.column) {
        return {chosen, current.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder};
    }
    return {chosen, initial};
}

QString SessionSortButton::columnName(int column) const {
    if (column < 0) {
        return QStringLiteral("Server's order");
    }
    // The header's spoken name: the state column shows no text.
    return table_.model()->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
}

void SessionSortButton::openMenu() {
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->setAccessibleName(QStringLiteral("Sort by"));
        items_ = new QActionGroup(menu_);
        items_->setExclusive(true);
        // Starts at -1 for the server's order, and each entry carries its column as data for
        // showOrder() to match. The menu is filled once, with the columns the model has at that
        // moment.
        for (int column = -1; column < table_.model()->columnCount(); ++column) {
            QAction* item = menu_->addAction(columnName(column));
            item->setCheckable(true);
            item->setData(column);
            items_->addAction(item);
            // triggered: a click, Enter in the menu and the accessible Press all come this way.
            connect(item, &QAction::triggered, this, [this, column] { choose(column); });
            if (column < 0) {
                menu_->addSeparator();
            }
        }
        showOrder();
    }
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

void SessionSortButton::choose(int column) {
    const QHeaderView* header = table_.horizontalHeader();
    const int current = header->sortIndicatorSection();
    // A section outside the model's columns counts as -1, as in showOrder().
    const Order now{current >= 0 && current < table_.model()->columnCount() ? current : -1,
                    header->sortIndicatorOrder()};
    const auto initial =
        Qt::SortOrder(table_.model()->headerData(column, Qt::Horizontal, Qt::InitialSortOrderRole).toInt());
    const Order order = next(now, column, initial);
    table_.sortByColumn(order.column, order.order);
}

void SessionSortButton::showOrder() {
    const QHeaderView* header = table_.horizontalHeader();
    int column = header->sortIndicatorSection();
    if (column >= table_.model()->columnCount()) {
        column = -1;
    }
    const bool descending = header->sortIndicatorOrder() == Qt::DescendingOrder;
    if (column < 0) {
        setText(QStringLiteral("Sort: Server's order"));
        setAccessibleName(text());
    } else {
        const QChar arrow = descending ? QChar(0x2193) : QChar(0x2191);
        setText(QStringLiteral("Sort: ") + columnName(column) + u' ' + arrow);
        setAccessibleName(
            QStringLiteral("Sort: %1, %2").arg(columnName(column), descending ? "descending" : "ascending"));
    }
    if (items_) {
        for (QAction* item : items_->actions()) {
            // setChecked() does not emit triggered, so marking the entry does not lead back into
            // choose().
            item->setChecked(item->data().toInt() == column);
        }
    }
}

} // namespace corvane
