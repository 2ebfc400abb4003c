/*
 * Paints a session's state cell in two layers: the style's background panel, then the marks on
 * top. The indicator comes ready made from the model and decides which marks appear and in what
 * colour; its static rect functions say where they go. Icons come from a cache that paint() fills
 * on demand, which is why the cache is mutable. Nothing is evicted, so it grows with the distinct
 * kinds, colours, densities and sizes drawn, not with the rows.
 */
#include "views/logs/session_state_delegate.h"

#include "theme/theme.h"
#include "views/logs/session_log_table_model.h"
#include "views/logs/session_state_indicator.h"

#include <QApplication>
#include <QPainter>

namespace corvane {

void SessionStateDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The row's background and selection as the other cells have them, without text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.state &= ~QStyle::State_HasFocus;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style's item draws only its background panel for a cell without text, icon or check box.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    // An index without this role yields a default indicator, which has no marks: the cell then
    // shows its background only.
    const auto indicator = index.data(SessionLogTableModel::IndicatorRole).value<SessionStateIndicator>();
    const QColor color = indicator.color(Theme::appearanceOf(option.palette));
    // Icons are made at the density of the device painted on; without a device, one pixel per unit
    // is assumed.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // On the chosen row's accent the red, orange and green marks lose their contrast: each stands
    // on a disc of the window's colour there.
    const bool selected = option.state & QStyle::State_Selected;
    // The count serves as an end index because SessionStateIndicator::of() fills the marks from
    // the front without gaps.
    for (int i = 0; i < indicator.markCount(); ++i) {
        const QRectF mark = SessionStateIndicator::markRect(i, option.rect);
        if (selected && indicator.marks[i] != SessionStateIndicator::Mark::none) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.color(QPalette::Base));
            // One unit larger on each side: an 18 unit mark gets a disc of 20.
            painter->drawEllipse(mark.adjusted(-1, -1, 1, 1));
        }
        switch (indicator.marks[i]) {
        case SessionStateIndicator::Mark::errorIcon:
            painter->drawPixmap(mark.topLeft(), icon(Icons::Kind::error, color, dpr));
            break;
        case SessionStateIndicator::Mark::entryErrorIcon: {
            // The small icon is drawn first and the ring around it afterwards, with no brush, so
            // that the ring does not fill over the icon.
            const QRectF inner = SessionStateIndicator::entryIconRect(mark);
            painter->drawPixmap(inner.topLeft(),
                                icon(Icons::Kind::error, color, dpr, SessionStateIndicator::kEntryIconSize));
            painter->setPen(QPen(color, SessionStateIndicator::kRingWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(SessionStateIndicator::entryRingRect(mark));
            break;
        }
        case SessionStateIndicator::Mark::slowIcon:
            painter->drawPixmap(mark.topLeft(), icon(Icons::Kind::slow, color, dpr));
            break;
        case SessionStateIndicator::Mark::openIconWithDot:
            // Half opacity is meant for the icon alone: it must be back at 1.0 before the fall
            // through, or the dot would be drawn faint too.
            painter->setOpacity(0.5);
            painter->drawPixmap(mark.topLeft(), icon(Icons::Kind::openSession, color, dpr));
            painter->setOpacity(1.0);
            [[fallthrough]];
        case SessionStateIndicator::Mark::dot:
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
            painter->drawEllipse(SessionStateIndicator::dotRect(mark));
            break;
        case SessionStateIndicator::Mark::none:
            break;
        }
    }
    // Gives back pen, brush and render hint, since the view uses the same painter for the
    // following cells.
    painter->restore();
}

// The reference points into the hash and holds only until the next insertion, which may move the
// entries. Draw from it at once, as paint() does; do not keep it across another call.
const QPixmap& SessionStateDelegate::icon(Icons::Kind kind, const QColor& color, qreal dpr, int size) const {
    const IconKey key{kind, color.rgba(), dpr, size};
    auto it = icons_.find(key);
    if (it == icons_.end()) {
        it = icons_.insert(key, Icons::pixmap(kind, color, size, dpr));
    }
    return *it;
}

} // namespace corvane
