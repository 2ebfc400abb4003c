/*
 * Draws entry rows and reports the ones that are chosen. The delegate fetches a row's EntryRow
 * from the model, lays it out at layoutWidth() and caches the result, so sizeHint() and paint()
 * work from the same layout. A changed width or appearance redoes the layout, a new search redoes
 * the highlights, and a model reset drops the whole cache. Clicks and Enter both go through
 * choose(), which starts the fading press feedback and emits entryChosen(); while painting, the
 * delegate reads the pressed row and its strength back from the view.
 */
#include "views/logs/entry_list_view.h"

#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "views/common/icons.h"
#include "views/logs/log_level_icon.h"

#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <QStyledItemDelegate>
#include <QVariantAnimation>
#include <algorithm>

#include <optional>
#include <vector>

namespace corvane {
namespace {

constexpr int kMark = 16;

// The width rows are laid out and drawn at: the list's width less its scroll bar, whether the bar
// is shown yet or not. Rows laid out before the bar appears keep their heights when it does, so no
// text that wraps at the narrower width runs over the next row.
int layoutWidth(const QListView& view) {
    // With a 14 pixel bar, a 400 pixel viewport gives 386 while the bar is hidden; once the bar
    // shows and takes its space, the viewport itself is 386 and nothing is subtracted.
    int width = view.viewport()->width();
    if (!view.verticalScrollBar()->isVisible()) {
        width -= view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.verticalScrollBar());
    }
    return std::max(width, 1);
}

// Draws the rows from their layouts. Pens, fonts and marks are made once per appearance.
class EntryRowDelegate : public QStyledItemDelegate {
public:
    explicit EntryRowDelegate(QListView* view)
        : QStyledItemDelegate(view)
        , view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const Paints& paints = paintsFor(*view_);
        // Must be the width sizeHint() uses: another value would redo the cached layout on each
        // call and could draw lines that do not fit the reserved height.
        const Shown& shown = shownAt(index, layoutWidth(*view_), paints);
        const EntryRow& row = shown.row;
        const EntryRowLayout& layout = shown.layout;
        painter->save();
        // Layout rectangles count from the row's own top left corner, so the painter is moved
        // there first.
        painter->translate(option.rect.topLeft());
        if (row.tappable && (option.state & QStyle::State_MouseOver)) {
            // The last pixel row is left out because it belongs to the divider. The fill spans
            // option.rect, which may be wider than the width the text was laid out at.
            painter->fillRect(QRect(0, 0, option.rect.width(), layout.height - 1), paints.hover);
        }
        if (const auto* list = qobject_cast<const EntryListView*>(view_);
            list && list->pressedRow() == index.row()) {
            QColor pressed = paints.pressed;
            // Fades the overlay with the animation: the base alpha of 0.16 becomes 0.08 at half
            // strength.
            pressed.setAlphaF(pressed.alphaF() * list->pressedStrength());
            painter->fillRect(QRect(0, 0, option.rect.width(), layout.height - 1), pressed);
        }
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(QRect(0, 0, option.rect.width(), layout.height - 1), paints.selected);
        }
        for (const QRectF& box : shown.highlightRects) {
            // A header line is not shortened to fit, so a match in it can lie beyond the text
            // area; the intersection keeps its box inside.
            painter->fillRect(box.intersected(QRectF(layout.text)), paints.highlight);
        }
        if (row.kind == EntryRow::Kind::logEntry) {
            LogLevelIcon::paint(*painter, layout.badge.topLeft(), LogLevelIcon::badge(row.levelIndex),
                                paints.fonts.small);
        }
        // The font has to be the one the layout and the highlight boxes were measured with, or the
        // boxes drift away from their words.
        painter->setFont(row.kind == EntryRow::Kind::messageHeader ? paints.fonts.header : paints.fonts.code);
        painter->setPen(row.kind == EntryRow::Kind::messageHeader ? paints.headerText : paints.codeText);
        QRect line(layout.text.left(), layout.text.top(), layout.text.width(), layout.lineHeight);
        for (const QString& text : layout.lines) {
            // drawText() clips to its rectangle, which is what cuts off a header line that is too
            // long.
            painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
            line.translate(0, layout.lineHeight);
        }
        if (layout.showStackMark) {
            painter->drawPixmap(layout.stackMark.topLeft(), paints.stackMark);
        }
        if (layout.showErrorMark) {
            painter->drawPixmap(layout.errorMark.topLeft(), paints.errorMark);
        }
        if (row.kind == EntryRow::Kind::query) {
            QueryStatusLabel::paint(*painter, layout.statusAt, layout.status, paints.statusMarks,
                                    paints.fonts.small);
        }
        if (layout.showRepeatMark) {
            // In the warning colour of the repeated-query line above the list.
            painter->fillRect(layout.repeatStripe, paints.repeat);
            painter->setPen(paints.repeat);
            painter->setFont(paints.fonts.small);
            painter->drawText(layout.repeatText, Qt::AlignRight | Qt::AlignVCenter, layout.repeatLabel);
        }
        painter->setPen(paints.divider);
        painter->drawLine(0, layout.height - 1, option.rect.width(), layout.height - 1);
        if (option.state & QStyle::State_HasFocus) {
            // The row the keyboard is on (Enter opens it), visible in both themes.
            painter->setPen(QPen(DesktopColors::of(paints.appearance).accent.text, 1.5));
            // The inset of 0.75 is half the pen's width, so the stroke stays inside the row. For a
            // height of 33 the frame runs from 0.75 to 31.25 and its stroke ends at 32, just above
            // the divider.
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(0.75, 0.75, option.rect.width() - 1.5, layout.height - 2.5));
        }
        painter->restore();
    }

    void setSearch(const SearchQuery& query) {
        search_ = query;
        // Marks the cached highlights as stale without visiting them; shownAt() recomputes a row's
        // highlights when that row is next needed. The layouts stay, since a search does not
        // change the lines.
        ++searchGeneration_;
    }

    // The model holds other rows now.
    void forget() { shown_.clear(); }

    SearchHighlight highlightAt(const QModelIndex& index, int width) const {
        return shownAt(index, width, paintsFor(*view_)).highlight;
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int width = layoutWidth(*view_);
        return {width, shownAt(index, width, paintsFor(*view_)).layout.height};
    }

private:
    struct Paints {
        Appearance appearance;
        qreal devicePixelRatio;
        EntryRowFonts fonts;
        QColor codeText;
        QColor headerText;
        QPen divider;
        QBrush hover;
        QColor pressed;
        QBrush highlight;
        QBrush selected;
        QColor repeat;
        QPixmap stackMark;
        QPixmap errorMark;
        QueryStatusLabel::Marks statusMarks;
    };

    static QColor pressedColour(const QPalette& palette) {
        QColor pressed = palette.color(QPalette::WindowText);
        pressed.setAlphaF(0.16);
        return pressed;
    }

    static QColor selectedColour(const DesktopColors& colors) {
        QColor selected = colors.accent.base;
        selected.setAlphaF(0.2);
        return selected;
    }

    // Rebuilds the paints when the appearance or the device pixel ratio differs from the cached
    // set; the ratio matters because the pixmaps are rendered for it. The returned reference
    // points into paints_, so its contents change at the next rebuild.
    const Paints& paintsFor(const QWidget& widget) const {
        const Appearance appearance = Theme::appearanceOf(widget);
        const qreal ratio = widget.devicePixelRatioF();
        if (!paints_ || paints_->appearance != appearance || paints_->devicePixelRatio != ratio) {
            const Fonts fonts = Fonts::of(appearance);
            const DesktopColors& colors = DesktopColors::of(appearance);
            QColor hover = widget.palette().color(QPalette::WindowText);
            hover.setAlphaF(0.06);
            // Filled by position, so the values must stay in the order in which Paints declares
            // its fields.
            paints_ = Paints{appearance,
                             ratio,
                             {fonts.code.font, widget.font(), LogLevelIcon::letterFont(widget.font())},
                             fonts.code.color,
                             widget.palette().color(QPalette::WindowText),
                             QPen(Theme::divider(widget.palette())),
                             QBrush(hover),
                             pressedColour(widget.palette()),
                             QBrush(SearchHighlight::color(appearance)),
                             QBrush(selectedColour(colors)),
                             colors.orange.text,
                             Icons::pixmap(Icons::Kind::stackTrace, colors.grey.text, kMark, ratio),
                             Icons::pixmap(Icons::Kind::error, colors.red.text, kMark, ratio),
                             QueryStatusLabel::Marks::make(ratio)};
        }
        return *paints_;
    }

    // A row's description and layout, kept while the width and the appearance stay: the list lays
    // out a row and then draws it, and the records behind the model never change.
    struct Shown {
        // No real width matches -1, as layoutWidth() returns at least 1, so a fresh element is
        // laid out on first use.
        int width = -1;
        Appearance appearance = Appearance::light;
        EntryRow row;
        EntryRowLayout layout;
        // The search these highlights were made for; -1 matches no generation, as the counter
        // starts at 0 and goes up.
        int searchGeneration = -1;
        SearchHighlight highlight;
        QList<QRectF> highlightRects;
    };

    // Returns the cached row after bringing it up to date in two steps: the layout when width or
    // appearance changed, then the highlights when the search or the layout changed. The reference
    // points into shown_ and must not be kept across a call that may resize or clear that vector.
    const Shown& shownAt(const QModelIndex& index, int width, const Paints& paints) const {
        const auto row = size_t(index.row());
        if (shown_.size() <= row) {
            // Grows to the full row count at once, so later rows do not reallocate the vector one
            // by one.
            shown_.resize(size_t(index.model()->rowCount()));
        }
        Shown& shown = shown_[row];
        if (shown.width != width || shown.appearance != paints.appearance) {
            shown.width = width;
            shown.appearance = paints.appearance;
            shown.row = index.data(EntryListModel::RowRole).value<EntryRow>();
            shown.layout = layoutEntryRow(shown.row, width, paints.fonts, paints.appearance);
            // New lines can break in other places, so highlights found in the old ones no longer
            // apply; this forces the block below to run.
            shown.searchGeneration = -1;
        }
        if (shown.searchGeneration != searchGeneration_) {
            shown.searchGeneration = searchGeneration_;
            shown.highlight = SearchHighlight::of(shown.layout.lines, search_);
            const QFont& font =
                shown.row.kind == EntryRow::Kind::messageHeader ? paints.fonts.header : paints.fonts.code;
            // Boxes are computed from the text area's origin, in the same row coordinates paint()
            // draws in.
            shown.highlightRects = shown.highlight.rects(
                shown.layout.lines, font, shown.layout.text.topLeft(), shown.layout.lineHeight);
        }
        return shown;
    }

    QListView* view_;
    SearchQuery search_;
    int searchGeneration_ = 0;
    // Mutable because paint() and sizeHint() are const, yet fill these caches.
    mutable std::optional<Paints> paints_;
    mutable std::vector<Shown> shown_;
};

} // namespace

EntryListView::EntryListView(EntryListModel* model, QWidget* parent)
    : QListView(parent)
    , model_(model) {
    // The view takes ownership of the model, which is then deleted along with it.
    model_->setParent(this);
    // A long session lays out its first rows at once and the rest in later turns of the loop. Set
    // before the model: some setters lay out the rows there and then.
    setLayoutMode(QListView::Batched);
    setBatchSize(10);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Parented to the view because setItemDelegate() does not take ownership.
    delegate_ = new EntryRowDelegate(this);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    // Makes the viewport receive the hover events that viewportEvent() uses to choose the cursor.
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setModel(model_);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Cached rows are found by row number alone, so after a reset they would show the previous
        // records.
        static_cast<EntryRowDelegate*>(delegate_)->forget();
        // stop() before the end does not emit finished, so the pressed state is cleared by hand;
        // otherwise the new row at that number would stay tinted.
        pressFeedback_->stop();
        pressedRow_ = -1;
        pressedStrength_ = 0;
    });
    connect(this, &QListView::clicked, this, &EntryListView::choose);
    pressFeedback_ = new QVariantAnimation(this);
    pressFeedback_->setDuration(kPressFeedbackMs);
    pressFeedback_->setStartValue(1.0);
    pressFeedback_->setEndValue(0.0);
    // Each step repaints the viewport, and paint() picks the new strength up through
    // pressedStrength().
    connect(pressFeedback_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        pressedStrength_ = value.toReal();
        viewport()->update();
    });
    connect(pressFeedback_, &QVariantAnimation::finished, this, [this] {
        pressedRow_ = -1;
        pressedStrength_ = 0;
        viewport()->update();
    });
}

int EntryListView::rowHeight(int row) const {
    // Goes through the delegate's sizeHint(), so it lays the row out if that has not happened yet
    // and otherwise reads the cached height.
    return sizeHintForIndex(model_->index(row, 0)).height();
}

void EntryListView::setSearch(const SearchQuery& query) {
    static_cast<EntryRowDelegate*>(delegate_)->setSearch(query);
    // Repainting is enough, as highlights do not affect row heights.
    viewport()->update();
}

SearchHighlight EntryListView::highlightOf(int row) const {
    return static_cast<EntryRowDelegate*>(delegate_)->highlightAt(model_->index(row, 0), layoutWidth(*this));
}

// The common end of a click and of Enter. Rows that are not tappable, such as the header of a
// message without an error, are ignored here.
void EntryListView::choose(const QModelIndex& index) {
    if (index.isValid() && model_->entryRow(index.row()).tappable) {
        // The row answers the press (by mouse, key or screen reader) as its dialog opens.
        pressedRow_ = index.row();
        pressedStrength_ = 1.0;
        // start() does nothing on a running animation, so stopping first lets a second press
        // within the 200 ms begin again at full strength.
        pressFeedback_->stop();
        pressFeedback_->start();
        Q_EMIT entryChosen(index.row());
    }
}

void EntryListView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        // The key is consumed even if choose() ignores the row, so QListView does not handle it as
        // well.
        choose(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void EntryListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The list lays out again by itself only when its height changes; a row's height follows its
    // width (the texts wrap).
    // Not when only the scroll bar came or went: the rows' width stays.
    if (const int width = layoutWidth(*this); width != laidOutWidth_) {
        // Starts at -1, so the first resize schedules a layout. After that the width is the test:
        // a change of height alone passes through.
        laidOutWidth_ = width;
        scheduleDelayedItemsLayout();
    }
}

bool EntryListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) {
        // The cast holds because the condition admits just the two hover types, both delivered as
        // QHoverEvent.
        const QModelIndex index = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        const bool tappable = index.isValid() && model_->entryRow(index.row()).tappable;
        viewport()->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The base class still needs the event, as it tracks the hovered row that paint() tints.
    return QListView::viewportEvent(event);
}

} // namespace corvane
