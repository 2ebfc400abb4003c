#include "views/logs/session_text_delegate.h"

#include <QApplication>
#include <QPainter>

#include <utility>

namespace corvane {

void SessionTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Rows are chosen whole: the chosen row's highlight is the focus mark, with no frame round the
    // one cell that was clicked.
    cell.state &= ~QStyle::State_HasFocus;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The cells hold text only (no icon, no check box): the style gives it the whole cell, less the
    // margin it keeps on both sides. Asking the style would lay the text out once more.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    const QString text = std::exchange(cell.text, QString());
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty() || textRect.width() <= 0) {
        return;
    }
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    // Elided on the right, the cell shows no more characters than it has pixels: a megabyte on one
    // line is measured only as far as it can be seen.
    const qsizetype visible = qsizetype(textRect.width()) + 1;
    const QString& measured =
        cell.textElideMode == Qt::ElideRight && text.size() > visible ? text.left(visible) : text;
    const QString shown = cell.fontMetrics.elidedText(measured, cell.textElideMode, textRect.width());
    painter->drawText(
        textRect, int(QStyle::visualAlignment(cell.direction, cell.displayAlignment)) | Qt::TextSingleLine,
        shown);
    painter->restore();
}

} // namespace corvane
