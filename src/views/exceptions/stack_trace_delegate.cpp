/*
 * Paints the rows of a stack trace list and tells the view how tall they are. restyle() caches
 * fonts, pens and text heights; plan() turns those heights and the row's model data into
 * rectangles, and paint() fills them in. sizeHint() works from the same heights and the same
 * excerpt, so row size and drawing have to change together. An expanded row hands its source lines
 * to paintExcerpt(), which lays them out with a plan of its own.
 */
#include "views/exceptions/stack_trace_delegate.h"

#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "theme/theme.h"
#include "views/exceptions/stack_trace_model.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

namespace corvane {

StackTraceDelegate::StackTraceDelegate(QWidget* view)
    : QStyledItemDelegate(view) {
    restyle(*view);
}

// Also changes the measured heights, so after a later call the view must lay out its rows again,
// as StackTracePanel::changeEvent() does.
void StackTraceDelegate::restyle(const QWidget& view) {
    const Fonts fonts = Fonts::of(view);
    memberFont_ = fonts.code.font;
    locationFont_ = fonts.codeSmall.font;
    linkFont_ = locationFont_;
    // Underlined after the copy, so the plain location font keeps its look.
    linkFont_.setUnderline(true);
    const DesktopColors& colors = DesktopColors::of(view);
    memberPen_ = QPen(fonts.code.color);
    linkPen_ = QPen(colors.accent.text);
    mutedPen_ = QPen(Theme::mutedText(view.palette()));
    dividerPen_ = QPen(Theme::divider(view.palette()), 1);
    accent_ = colors.accent.base;
    focusPen_ = QPen(colors.accent.text, 2);
    underlinePen_ = QPen(colors.red.text, 2);
    excerptBackground_ = Theme::surface(view.palette());
    markedBand_ = colors.accent.base;
    // Mostly transparent, so the excerpt's background still shows through the marked line.
    markedBand_.setAlphaF(0.18f);
    codeFont_ = fonts.code.font;
    metrics_.memberHeight = QFontMetrics(memberFont_).height();
    metrics_.locationHeight = QFontMetrics(locationFont_).height();
    metrics_.codeLineHeight = QFontMetrics(codeFont_).height();
}

StackTraceRowPlan StackTraceDelegate::plan(const QRect& rect, const QModelIndex& index) const {
    const auto* model = qobject_cast<const StackTraceModel*>(index.model());
    // A model of another type gives no excerpt, and the row is then planned as a collapsed one.
    const SourceExcerpt* excerpt = model ? model->excerpt(index.row()) : nullptr;
    const QString location = index.data(StackTraceModel::LocationRole).toString();
    const bool link = index.data(StackTraceModel::IsLinkRole).toBool();
    const qreal highlight = index.data(StackTraceModel::HighlightRole).toReal();
    const bool last = index.row() + 1 == index.model()->rowCount(index.parent());
    // Text is measured only while the row flashes; at rest the width is passed as 0. A link is
    // measured in the font it is drawn with.
    const int locationWidth =
        highlight > 0.0 ? QFontMetrics(link ? linkFont_ : locationFont_).horizontalAdvance(location) : 0;
    // No value stands for a collapsed row; an expanded row whose excerpt has no lines passes 0,
    // which is not the same.
    return planStackTraceRow(rect, metrics_, locationWidth, highlight, last, accent_,
                             index.data(StackTraceModel::ExpandableRole).toBool(),
                             excerpt ? std::optional<int>(int(excerpt->lines.size())) : std::nullopt);
}

QSize StackTraceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Long texts are cut rather than widening the list; only the source lines make a row taller.
    const auto* model = qobject_cast<const StackTraceModel*>(index.model());
    if (const SourceExcerpt* excerpt = model ? model->excerpt(index.row()) : nullptr) {
        return {option.rect.width(), metrics_.expandedHeight(int(excerpt->lines.size()))};
    }
    return {option.rect.width(), metrics_.rowHeight()};
}

void StackTraceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* model = qobject_cast<const StackTraceModel*>(index.model());
    // Painting is what counts as building a row here. The model ignores repeats, so repainting a
    // row writes nothing more.
    if (model) {
        model->markBuilt(index.row());
    }
    const QString member = index.data(Qt::DisplayRole).toString();
    const QString location = index.data(StackTraceModel::LocationRole).toString();
    const bool link = index.data(StackTraceModel::IsLinkRole).toBool();
    const QFont& locationFont = link ? linkFont_ : locationFont_;
    const QFontMetrics locationMetrics(locationFont);
    const StackTraceRowPlan rowPlan = plan(option.rect, index);

    // The view uses one painter for its rows, so the pens, fonts and brush set here must not leak
    // into the next row.
    painter->save();
    // Filled first so that the texts stay on top of the flash.
    if (rowPlan.highlight) {
        painter->fillRect(*rowPlan.highlight, rowPlan.highlightColor);
    }
    painter->setFont(memberFont_);
    painter->setPen(memberPen_);
    painter->drawText(rowPlan.member, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(memberFont_).elidedText(member, Qt::ElideRight, rowPlan.member.width()));
    painter->setFont(locationFont);
    painter->setPen(link ? linkPen_ : mutedPen_);
    painter->drawText(rowPlan.location, Qt::AlignLeft | Qt::AlignVCenter,
                      elideLocation(location, locationMetrics, rowPlan.location.width()));
    if (rowPlan.disclosure) {
        // A triangle pointing right when collapsed, down when expanded.
        const QRectF mark = QRectF(*rowPlan.disclosure).adjusted(4, 4, -4, -4);
        QPolygonF triangle;
        if (index.data(StackTraceModel::ExpandedRole).toBool()) {
            triangle << mark.topLeft() << mark.topRight() << QPointF(mark.center().x(), mark.bottom());
        } else {
            triangle << mark.topLeft() << mark.bottomLeft() << QPointF(mark.right(), mark.center().y());
        }
        // Smooths only the triangle's slanted edges; it is switched off again before the excerpt
        // and the straight lines are drawn.
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(mutedPen_.color());
        painter->drawPolygon(triangle);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    if (rowPlan.excerpt && model) {
        paintExcerpt(painter, *rowPlan.excerpt, *model->excerpt(index.row()));
    }
    if (rowPlan.divider) {
        painter->setPen(dividerPen_);
        painter->drawLine(*rowPlan.divider);
    }
    if (option.state & QStyle::State_HasFocus) {
        // The focused frame: an accent outline inside the row, visible in both appearances.
        painter->setPen(focusPen_);
        // The triangle may have left its brush set, and drawRect() would then fill the whole row.
        painter->setBrush(Qt::NoBrush);
        // A 300 by 40 row gives a 298 by 37 rectangle at (1, 1). The pen is 2 wide and adds 1 on
        // each side, so the outline covers 0 to 300 across and 0 to 39 down.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -2));
    }
    painter->restore();
}

// Draws either the excerpt's message or its lines. Without a message there must be at least one
// line, because front() and back() are read unchecked.
void StackTraceDelegate::paintExcerpt(QPainter* painter, const QRect& area,
                                      const SourceExcerpt& excerpt) const {
    painter->fillRect(area, excerptBackground_);
    const QFontMetrics code(codeFont_);
    painter->setFont(codeFont_);
    if (!excerpt.message.empty()) {
        const QRect line =
            area.adjusted(StackTraceRowMetrics::excerptPadding, StackTraceRowMetrics::excerptPadding,
                          -StackTraceRowMetrics::excerptPadding, -StackTraceRowMetrics::excerptPadding);
        painter->setPen(mutedPen_);
        painter->drawText(
            line, Qt::AlignLeft | Qt::AlignVCenter,
            code.elidedText(QString::fromStdString(excerpt.message), Qt::ElideMiddle, line.width()));
        return;
    }
    const int gutter = code.horizontalAdvance(QString::number(excerpt.lines.back().number));
    const std::vector<ExcerptLinePlan> lines = planExcerptLines(
        area, metrics_, gutter, excerpt.lines.front().number, int(excerpt.lines.size()), excerpt.markedLine);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ExcerptLinePlan& line = lines[i];
        // Tabs as single spaces: the column counts characters, and keeps pointing at the same one.
        QString text = QString::fromStdString(excerpt.lines[i].text);
        text.replace(u'\t', u' ');
        // The band comes before the number and the text, which would otherwise be tinted by it.
        if (line.marked) {
            painter->fillRect(line.band, markedBand_);
        }
        painter->setPen(mutedPen_);
        painter->drawText(line.number, Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(excerpt.lines[i].number));
        painter->setPen(memberPen_);
        painter->drawText(line.text, Qt::AlignLeft | Qt::AlignVCenter,
                          code.elidedText(text, Qt::ElideRight, line.text.width()));
        // Columns count from 1. One outside the text gets no underline, which also keeps
        // text[start] in range.
        if (line.marked && excerpt.column && *excerpt.column >= 1 && *excerpt.column <= text.size()) {
            // The column's word (or its one character) underlined.
            const qsizetype start = *excerpt.column - 1;
            // Column 5 of "int count = 0;" gives start 4, and end moves on to 9, underlining
            // "count". The search only goes right, so column 7 underlines "unt"; column 11, the
            // "=", stays one character wide.
            qsizetype end = start + 1;
            const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
            if (isWord(text[start])) {
                while (end < text.size() && isWord(text[end])) {
                    ++end;
                }
            }
            const int x = line.text.left() + code.horizontalAdvance(text.left(start));
            const int width = code.horizontalAdvance(text.mid(start, end - start));
            const int y = line.text.top() + code.ascent() + 2;
            // The offset is measured on the uncut text, so a column in the elided part can lie
            // beyond the right edge. It is skipped, and a word that crosses the edge is cut there.
            if (x < line.text.right()) {
                painter->setPen(underlinePen_);
                painter->drawLine(x, y, std::min(x + width, line.text.right()), y);
            }
        }
    }
}

} // namespace corvane
