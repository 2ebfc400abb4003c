#pragma once

#include <QToolButton>

class QActionGroup;
class QMenu;
class QTableView;

namespace corvane {

// "Sort" above the session table: the header's sort without a mouse. Tab reaches it, Space, Enter
// or a screen reader's Press opens a menu of the server's order and each column; choosing a column
// sorts as a click on its header does (again reverses), and the header shows the same order. The
// button names the current order ("Sort: Duration, descending").
class SessionSortButton : public QToolButton {
    Q_OBJECT
public:
    explicit SessionSortButton(QTableView& table, QWidget* parent = nullptr);

    struct Order {
        int column; // -1: the server's order
        Qt::SortOrder order;
        bool operator==(const Order&) const = default;
    };
    // The order after choosing `chosen` (-1: the server's) while `current` holds, as the header
    // does it: a new column starts in its first order, the current one reverses.
    static Order next(Order current, int chosen, Qt::SortOrder initial);

    // Built on first use, like the menus of the other pages.
    QMenu* menu() const { return menu_; }
    void openMenu();
    // Chooses an entry of the menu: -1 for the server's order, else a column.
    void choose(int column);

private:
    void showOrder();
    QString columnName(int column) const;

    QTableView& table_;
    QMenu* menu_ = nullptr;
    QActionGroup* items_ = nullptr;
};

} // namespace corvane
