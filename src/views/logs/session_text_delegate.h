#pragma once

#include <QStyledItemDelegate>

namespace corvane {

// Draws the session table's text cells: the row's background and selection as the style draws
// them, then the text on one line, cut with "…" where it does not fit. The style's own text drawing
// lays every cell out as a paragraph (and again to cut it), which was most of the table's paint.
class SessionTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace corvane
