/*
 * Paints the rows of the stack trace list. Fonts, pens and line heights are worked out in advance
 * from the view's appearance, and each paint call combines them with the roles read from the
 * model. Where things go in a row is decided by planStackTraceRow; the code here only draws that
 * plan. Whoever owns the view has to call restyle after an appearance change and then lay the list
 * out again, since the row height comes from the same fonts.
 */
#include "views/exceptions/stack_trace_delegate.h"

#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "theme/theme.h"
#include "views/exceptions/stack_trace_model.h"

#include <QFontMetrics>
#include <QPainter>

namespace corvane {

StackTraceDelegate::StackTraceDelegate(QWidget* view)
    : QStyledItemDelegate(view) {
    // Has to happen before the view asks for a size, because sizeHint relies on metrics_.
    restyle(*view);
}

void StackTraceDelegate::restyle(const QWidget& view) {
    const Fonts fonts = Fonts::of(view);
    memberFont_ = fonts.code.font;
    locationFont_ = fonts.codeSmall.font;
    linkFont_ = locationFont_;
    linkFont_.setUnderline(true);
    const DesktopColors& colors = DesktopColors::of(view);
    memberPen_ = QPen(fonts.code.color);
    linkPen_ = QPen(colors.accent.text);
    mutedPen_ = QPen(Theme::mutedText(view.palette()));
    dividerPen_ = QPen(Theme::divider(view.palette()), 1);
    accent_ = colors.accent.base;
    metrics_.memberHeight = QFontMetrics(memberFont_).height();
    metrics_.locationHeight = QFontMetrics(locationFont_).height();
}

QSize StackTraceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Every row has the same height; long texts are cut rather than widening the list.
    return {option.rect.width(), metrics_.rowHeight()};
}

void StackTraceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // Painting is what counts as building a row, so rows that are never scrolled into view are
    // never marked. With another kind of model the cast gives null and the step is skipped.
    if (const auto* model = qobject_cast<const StackTraceModel*>(index.model())) {
        model->markBuilt(index.row());
    }
    const QString member = index.data(Qt::DisplayRole).toString();
    const QString location = index.data(StackTraceModel::LocationRole).toString();
    const bool link = index.data(StackTraceModel::IsLinkRole).toBool();
    const qreal highlight = index.data(StackTraceModel::HighlightRole).toReal();
    const bool last = index.row() + 1 == index.model()->rowCount(index.parent());
    const QFont& locationFont = link ? linkFont_ : locationFont_;
    const QFontMetrics locationMetrics(locationFont);
    // Measuring the text is needed only while the row flashes; otherwise 0 is passed.
    const int locationWidth = highlight > 0.0 ? locationMetrics.horizontalAdvance(location) : 0;
    const StackTraceRowPlan plan =
        planStackTraceRow(option.rect, metrics_, locationWidth, highlight, last, accent_);

    painter->save();
    // Filled first so that both texts are drawn over the flash.
    if (plan.highlight) {
        painter->fillRect(*plan.highlight, plan.highlightColor);
    }
    painter->setFont(memberFont_);
    painter->setPen(memberPen_);
    painter->drawText(plan.member, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(memberFont_).elidedText(member, Qt::ElideRight, plan.member.width()));
    painter->setFont(locationFont);
    painter->setPen(link ? linkPen_ : mutedPen_);
    painter->drawText(plan.location, Qt::AlignLeft | Qt::AlignVCenter,
                      locationMetrics.elidedText(location, Qt::ElideRight, plan.location.width()));
    if (plan.divider) {
        painter->setPen(dividerPen_);
        painter->drawLine(*plan.divider);
    }
    // The view uses one painter for many rows, so the font and pen set here must not carry over to
    // the next.
    painter->restore();
}

} // namespace corvane
