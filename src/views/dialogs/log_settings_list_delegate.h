#pragma once

#include <QRect>
#include <QStyledItemDelegate>

namespace corvane {

// Where the parts of one row of the log settings list go, from the row's rectangle. Painting, hover
// and clicks all map through it.
struct LogSettingsRowGeometry {
    QRect box;       // the highlight of a selected or hovered row, and its focus frame
    QRect text;      // the name; the close mark's room is kept free on every row
    QRect closeMark; // empty for rows without one ("Global", headers)

    static constexpr int kRowHeight = 28;
    static constexpr int kTopSpace = 8;    // above "Global", at the list's top
    static constexpr int kHeaderSpace = 8; // above a header
    static constexpr int kCloseMarkSize = 20;

    // kind: the LogSettingsListRow::Kind as int.
    static LogSettingsRowGeometry of(const QRect& row, int kind);
};

// Draws "Global", the headers and the override rows; an override row shows a close mark while the
// pointer is over it, and a click on the mark asks to remove that override.
class LogSettingsListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LogSettingsListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Whether the row's name is cut to fit at this width of the row.
    static bool isElided(const QStyleOptionViewItem& option, const QModelIndex& index);

Q_SIGNALS:
    void removeRequested(const QModelIndex& index);
};

} // namespace corvane
