#pragma once

#include <QFont>
#include <QRect>
#include <QStyledItemDelegate>

namespace corvane {

// Where a project row's parts go: the project's name and, 4 below, its path, inside the row's
// margins; the highlight behind them and its accent bar.
struct ProjectTileLayout {
    QRect name;
    QRect path;
    QRectF highlight;
    QRectF bar;
    int height = 0;

    static ProjectTileLayout of(const QRect& row, const QFont& nameFont, const QFont& pathFont);
};

// Draws a project manager row from the model: the name in the title-small style, the path muted, the
// highlighted project on an accent tint with a bar, and a focus ring on the current row while the
// list has the keyboard.
class ProjectTileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace corvane
