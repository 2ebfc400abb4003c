/*
 * Lays out and paints one project row. ProjectTileLayout::of does the arithmetic for both paint
 * and sizeHint, and both take their fonts from the same two helpers, so the height reported to the
 * view matches what is drawn. Painting goes from back to front: highlight tint, accent bar, focus
 * ring, then the two lines of text.
 */
#include "views/dialogs/project_tile_delegate.h"

#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/dialogs/project_list_model.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace corvane {
namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 6;
constexpr int kGap = 4;

// The view's own font comes first, and the option's font is used only when there is no widget.
QFont nameFontOf(const QStyleOptionViewItem& option) {
    return Theme::titleSmall(option.widget ? option.widget->font() : option.font);
}

QFont pathFontOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->font() : option.font;
}

} // namespace

ProjectTileLayout ProjectTileLayout::of(const QRect& row, const QFont& nameFont, const QFont& pathFont) {
    ProjectTileLayout out;
    const int nameHeight = QFontMetrics(nameFont).height();
    const int pathHeight = QFontMetrics(pathFont).height();
    // Keeps the width from going negative in a narrow row: 1 - 24 would be -23 and becomes 0.
    const int width = std::max(0, row.width() - 2 * kPadX);
    out.name = QRect(row.left() + kPadX, row.top() + kPadY, width, nameHeight);
    // QRect::bottom() is the last row of pixels inside, hence the + 1. With a name 16 high and a
    // path 15 high in a row at top 0, the name starts at 6, its bottom is 21, the path starts at
    // 26 and the height is 6 + 16 + 4 + 15 + 6 = 47.
    out.path = QRect(out.name.left(), out.name.bottom() + 1 + kGap, width, pathHeight);
    out.height = kPadY + nameHeight + kGap + pathHeight + kPadY;
    out.highlight = QRectF(row.left(), row.top(), row.width(), out.height).adjusted(4, 1, -4, -1);
    // Sits 1 inside the highlight's left edge and ends at 8, clear of the text at 12. In a row 47
    // high it is 31 tall.
    out.bar = QRectF(row.left() + 5, row.top() + 8, 3, out.height - 16);
    return out;
}

void ProjectTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QFont nameFont = nameFontOf(option);
    const QFont pathFont = pathFontOf(option);
    const ProjectTileLayout layout = ProjectTileLayout::of(option.rect, nameFont, pathFont);
    const QPalette& palette = option.palette;
    const DesktopColors& colors = DesktopColors::of(Theme::appearanceOf(palette));
    // The view uses the same painter for its other rows, so pen, brush, font and render hint are
    // put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(ProjectListModel::HighlightedRole).toBool()) {
        QColor fill = colors.accent.base;
        fill.setAlphaF(0.18);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(layout.highlight, 4, 4);
        painter->setBrush(colors.accent.base);
        painter->drawRoundedRect(layout.bar, 1.5, 1.5);
    }
    if (option.state & QStyle::State_HasFocus) {
        // Where the arrows are: shown apart from the highlight, which only Up/Down and clicks move.
        painter->setPen(QPen(colors.accent.text, 1.5));
        painter->setBrush(Qt::NoBrush);
        // Inset by half the 1.5 pen width, so the ring's outer edge lies on the highlight's edge.
        painter->drawRoundedRect(layout.highlight.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    painter->setFont(nameFont);
    painter->setPen(palette.color(QPalette::WindowText));
    painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, layout.name.width()));
    painter->setFont(pathFont);
    painter->setPen(Theme::mutedText(palette));
    painter->drawText(layout.path, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(pathFont).elidedText(index.data(ProjectListModel::PathRole).toString(),
                                                        Qt::ElideRight, layout.path.width()));
    painter->restore();
}

QSize ProjectTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The rectangle is a dummy: only the height is used, and that comes from the fonts alone.
    const ProjectTileLayout layout =
        ProjectTileLayout::of(QRect(0, 0, 1, 1), nameFontOf(option), pathFontOf(option));
    return {option.rect.width(), layout.height};
}

} // namespace corvane
