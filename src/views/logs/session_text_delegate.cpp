#include "views/logs/session_text_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

#include <utility>

namespace corvane {
namespace {

// Many screens of rows; whoever scrolls through thousands of sessions starts over now and then
// instead of keeping every text.
constexpr qsizetype kKeptLines = 4096;

} // namespace

const QStaticText& SessionTextDelegate::line(const QString& text, int width, const QFont& font,
                                             const QFontMetrics& metrics, Qt::TextElideMode mode,
                                             Qt::LayoutDirection direction) const {
    if (!(font == linesFont_) || lines_.size() >= kKeptLines) {
        lines_.clear();
        linesFont_ = font;
    }
    // Elided on the right, the cell shows no more characters than it has pixels: a megabyte on one
    // line is measured (and kept) only as far as it can be seen.
    const qsizetype visible = qsizetype(width) + 1;
    Key key{mode == Qt::ElideRight && text.size() > visible ? text.left(visible) : text, width, mode,
            direction};
    if (const auto it = lines_.constFind(key); it != lines_.cend()) {
        return *it;
    }
    QStaticText shown(metrics.elidedText(key.text, mode, width));
    shown.setTextFormat(Qt::PlainText);
    // As the painter lays out a line of text: in its own direction, not one guessed from the text.
    QTextOption option;
    option.setTextDirection(direction);
    shown.setTextOption(option);
    shown.prepare(QTransform(), font);
    return *lines_.insert(std::move(key), std::move(shown));
}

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
    // Without text, icon or check box, the style's item draws its background panel and nothing
    // else: drawn here directly, without measuring the parts the cell does not have.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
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
    const QStaticText& shown = line(text, textRect.width(), cell.font, cell.fontMetrics, cell.textElideMode,
                                    painter->layoutDirection());
    const Qt::Alignment alignment = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
    // One line centred as the painter centres a line of text in a rectangle: by its ascent and
    // descent, without the leading.
    const QSizeF size = shown.size();
    qreal x = textRect.left();
    if (alignment & Qt::AlignRight) {
        x = textRect.left() + textRect.width() - size.width();
    } else if (alignment & Qt::AlignHCenter) {
        x = textRect.left() + (textRect.width() - size.width()) / 2;
    }
    const qreal y = textRect.top() + (textRect.height() - cell.fontMetrics.height()) / 2.0;
    painter->setClipRect(textRect, Qt::IntersectClip);
    painter->drawStaticText(QPointF(x, y), shown);
    painter->restore();
}

} // namespace corvane
