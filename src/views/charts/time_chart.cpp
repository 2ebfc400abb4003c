/*
 * Draws a time series as bars over a fixed span and lets the pointer, the keyboard or a screen
 * reader read single steps and pick ranges. A hover or key press does not change the display
 * directly: it sets a time on the cursor, whose changed signal brings every chart on that cursor,
 * this one included, to followCursor, which updates marker, read-out and popup. Drags and zooming
 * in end in rangeSelected; the chart leaves its own span alone. restyle prepares pens, brushes and
 * fonts, then relayout computes the geometry, and paintEvent draws from those stored results.
 */
#include "views/charts/time_chart.h"

#include "extensions/date_format.h"
#include "extensions/date_util.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/charts/chart_cursor.h"
#include "views/charts/time_chart_legend.h"
#include "views/common/accessible_factory.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvane {
namespace {

// The size never goes below 6 points: a 7-point base reduced by 1.5 gives 6, not 5.5.
QFont smaller(const QFont& base, qreal by) {
    QFont font = base;
    font.setPointSizeF(std::max(6.0, base.pointSizeF() - by));
    return font;
}

// The popup's shadow reaches this far around its box.
constexpr int kShadow = 4;

// Read as a chart by its title, with the cursor's read-out (or the span and latest value) as its
// description. Decrease and Increase move the cursor a step as Left and Right do.
class TimeChartAccessible : public QAccessibleWidget {
public:
    explicit TimeChartAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Chart) {}

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << decreaseAction() << increaseAction();
    }

    // Both actions go through moveCursor, so they have the same limits at the ends of the span as
    // the arrow keys.
    void doAction(const QString& name) override {
        auto* chart = static_cast<TimeChart*>(widget());
        if (name == decreaseAction()) {
            chart->moveCursor(TimeChartStepMove::previous);
        } else if (name == increaseAction()) {
            chart->moveCursor(TimeChartStepMove::next);
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == decreaseAction()) {
            return {QKeySequence(Qt::Key_Left).toString(QKeySequence::NativeText)};
        }
        if (name == increaseAction()) {
            return {QKeySequence(Qt::Key_Right).toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

} // namespace

// The value of the hovered step: its text centred on the canvas colour with a divider-coloured
// border, corner radius 4 and a soft shadow below. It takes no input, so the chart under it keeps
// receiving the pointer.
class TimeChart::ValuePopup : public QWidget {
public:
    explicit ValuePopup(QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    QString text;

    // box in global coordinates; the window adds room for the shadow.
    void place(const QRectF& box) {
        // Rounded outwards to whole pixels, so the box is never smaller than the one asked for.
        // The window gets 2 more pixels at the bottom because the shadow is drawn 2 lower than the
        // box.
        box_ = box.toAlignedRect();
        setGeometry(box_.adjusted(-kShadow, -kShadow, kShadow, kShadow + 2));
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Starting at kShadow in the window puts the box exactly on box_ on the screen, as the
        // window begins that much further up and left.
        const QRectF inner = QRectF(kShadow, kShadow, box_.width(), box_.height());
        p.setPen(Qt::NoPen);
        // A few widening translucent layers stand in for a blur of 4, offset 2 down.
        for (int i = kShadow; i >= 1; --i) {
            // The alpha falls as the layer widens: 12, 16, 21 and 32 for i from 4 down to 1. The
            // layers overlap, so the shadow is darkest next to the box.
            p.setBrush(QColor(0, 0, 0, 64 / (i + 1)));
            p.drawRoundedRect(inner.translated(0, 2).adjusted(-i, -i, i, i), 4 + i, 4 + i);
        }
        p.setPen(QPen(Theme::divider(palette()), 1));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(inner.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner.adjusted(4, 4, -4, -4), Qt::AlignCenter, text);
    }

private:
    QRect box_;
};

TimeChart::TimeChart(Content content, TimeChartLegend* legend, QWidget* parent)
    : QWidget(parent)
    , content_(std::move(content))
    , legend_(legend)
    , ownCursor_(new ChartCursor(this)) {
    useAccessibleInterface<TimeChart, TimeChartAccessible>();
    setMouseTracking(true);
    // Reached by Tab and F6; a click stays a hover or the start of a drag, as it always was.
    setFocusPolicy(Qt::TabFocus);
    // The new cursor holds no time, so the followCursor call in here finds nothing to show and
    // returns before it needs a layout or a summary.
    setSharedCursor(ownCursor_);
    setMinimumHeight(48 + 16 + 8);
    // The chart becomes the legend's parent and so its owner. This has to precede restyle, which
    // positions the legend in the chart's coordinates.
    if (legend_ != nullptr) {
        legend_->setParent(this);
    }
    scaleText_ = formatValue(content_.maxValue);
    setAccessibleName(content_.title);
    // Kept so that followCursor can put it back as the description when the cursor leaves the
    // steps.
    summary_ = describe();
    setAccessibleDescription(summary_);
    restyle();
}

// The popup may never have been made; deleting null does nothing.
TimeChart::~TimeChart() {
    delete popup_.data();
}

QString TimeChart::formatValue(double value) const {
    return QString::fromStdString(
        formatChartValue(value, content_.valueMultiplier, content_.valueSuffix.toStdString()));
}

// Null returns the chart to its own cursor. The old connection is dropped first, so the chart no
// longer follows the previous cursor, and setting the same one twice does not connect it twice.
// The last call picks up a time the new cursor already holds.
void TimeChart::setSharedCursor(ChartCursor* cursor) {
    if (cursor_) {
        disconnect(cursor_, nullptr, this, nullptr);
    }
    cursor_ = cursor != nullptr ? cursor : ownCursor_;
    connect(cursor_, &ChartCursor::changed, this, &TimeChart::followCursor);
    followCursor();
}

// The popup object is kept for reuse after it is hidden, so a hidden one is reported as none.
QWidget* TimeChart::valuePopup() const {
    return popup_ && popup_->isVisible() ? popup_.data() : nullptr;
}

QString TimeChart::valuePopupText() const {
    return valuePopup() != nullptr ? popup_->text : QString();
}

QString TimeChart::describe() const {
    static const DateFormat minutes("yyyy-MM-dd HH:mm");
    QString text = QString::fromStdString(minutes.format(content_.span.start.toUtc())) +
                   QStringLiteral(" to ") +
                   QString::fromStdString(minutes.format(content_.span.end.toUtc())) + QStringLiteral(" UTC");
    // The newest step of the span that has values.
    auto it = content_.data.lower_bound(content_.span.end);
    // lower_bound gives the first entry at or after the end, which is exclusive, so the entry
    // before it is the newest candidate. With a span from 10:00 to 11:00 and data at 10:40 and
    // 11:00, this steps back to 10:40. No data, or data only from the end on, leaves nothing to
    // step back to.
    if (it != content_.data.begin()) {
        --it;
        // Data may begin before the span; an entry older than the start does not count as its
        // latest value.
        if (it->first >= content_.span.start) {
            // The values of a step are its series, and the read-out gives their total, as
            // followCursor does.
            double sum = 0;
            for (double v : it->second) {
                sum += v;
            }
            return text + QStringLiteral(", latest value ") + formatValue(sum);
        }
    }
    return text + QStringLiteral(", no values");
}

void TimeChart::restyle() {
    const QPalette& pal = palette();
    const bool dark = Theme::appearanceOf(pal) == Appearance::dark;
    seriesBrushes_.clear();
    // The order matters: paintEvent uses a bar's series number as the index into these brushes.
    for (const QColor& color : content_.colors) {
        seriesBrushes_.emplace_back(color);
    }
    // Width 0 is a cosmetic pen, one device pixel wide at any scale.
    topLinePen_ = QPen(dark ? QColor(0xFF212121) : QColor(0xFFBDBDBD), 0);
    const QColor frame = dark ? QColor(0xFF616161) : QColor(0xFF9E9E9E);
    baseLineBrush_ = QBrush(frame);
    tickPen_ = QPen(frame, 1.5);
    tickPen_.setCapStyle(Qt::FlatCap);
    textPen_ = QPen(pal.color(QPalette::WindowText));
    labelPen_ = QPen(Theme::mutedText(pal));
    markerBrush_ = QBrush(Theme::divider(pal));
    QColor band = DesktopColors::of(Theme::appearanceOf(pal)).accent.base;
    selectionPen_ = QPen(band, 1);
    // The selection's edge lines take the colour in full; its fill uses the same colour at 56 of
    // 255, about 22 percent, so the bars stay visible beneath it.
    band.setAlpha(56);
    selectionBrush_ = QBrush(band);
    titleFont_ = Theme::titleSmall(font());
    scaleFont_ = smaller(font(), 1);
    labelFont_ = smaller(font(), 1.5);
    if (legend_ != nullptr) {
        legend_->setFont(scaleFont_);
    }
    // The label font is an input to the layout, so a changed font needs new geometry and not just
    // a repaint.
    relayout();
}

void TimeChart::relayout() {
    // The box comes first: the chart's geometry is laid out for the size of its area, and the
    // popup is placed from the area's corner.
    box_ = timeChartBoxLayout(size());
    geometry_ = layoutTimeChart(content_.data, content_.span, content_.maxValue, box_.area.size(),
                                QFontMetricsF(labelFont_));
    if (legend_ != nullptr) {
        const QSize hint = legend_->sizeHint();
        // The legend is aligned by its right edge: with legendRight at 400 and a hint 120 wide, it
        // starts at 280.
        legend_->setGeometry(static_cast<int>(box_.legendRight) - hint.width(),
                             static_cast<int>(box_.legendTop), hint.width(), hint.height());
    }
    updatePopup();
    update();
}

void TimeChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TimeChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void TimeChart::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (event->button() == Qt::LeftButton && box_.area.contains(pos)) {
        // Kept relative to the area's left edge, the coordinates that the selection and the step
        // size use. A value here is also what marks a drag as begun.
        dragFrom_ = pos.x() - box_.area.left();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TimeChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragFrom_) {
        // Copied, and the drag cleared, before the signal goes out, so a slot that runs during
        // chooseSteps finds the chart with no drag in progress. A press that never passed the
        // threshold has no selection, and its release chooses nothing.
        const std::optional<TimeChartSelection> chosen = selection_;
        dragFrom_.reset();
        selection_.reset();
        update();
        if (chosen) {
            chooseSteps(*chosen);
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TimeChart::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
        const double x = event->position().x() - box_.area.left();
        // The threshold applies only until a selection exists. After that the band follows the
        // pointer even when it comes back close to where the drag began.
        if (selection_ || std::abs(x - *dragFrom_) >= kTimeChartDragThreshold) {
            selection_ =
                timeChartSelection(*dragFrom_, x, geometry_.stepSize, stepCount(), box_.area.height());
            update();
        }
    }
    hoverAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void TimeChart::leaveEvent(QEvent* event) {
    clearHover();
    QWidget::leaveEvent(event);
}

void TimeChart::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    updatePopup();
}

void TimeChart::wheelEvent(QWheelEvent* event) {
    // The page scrolls under the pointer: the read-out of a popup standing in its own window would
    // stay behind, so it goes until the pointer moves again.
    clearHover();
    QWidget::wheelEvent(event);
}

void TimeChart::hideEvent(QHideEvent* event) {
    // The popup is a window of its own and is hidden explicitly along with the chart.
    if (popup_) {
        popup_->hide();
    }
    QWidget::hideEvent(event);
}

void TimeChart::hoverAt(QPointF pos) {
    // The bottom edge is exclusive, so a pointer exactly on it counts as outside.
    const bool inArea = pos.y() >= box_.area.top() && pos.y() < box_.area.bottom() && pos.x() >= 0;
    if (!inArea) {
        // Clearing only on the way out matters because the cursor is shared: a pointer moving over
        // the title would otherwise keep wiping a step that the keyboard or another chart has set.
        if (pointerInArea_) {
            clearHover();
        }
        return;
    }
    if (!pointerInArea_) {
        pointerInArea_ = true;
        update();
    }
    // Positions are taken afresh on every move, as the hover read-out is defined over them.
    const TimeChartSteps steps = chartPositions(content_.data, content_.span.start, content_.span.end,
                                                content_.span.granularity, box_.area.width());
    const std::optional<std::size_t> index =
        hoveredStepIndex(pos.x() - box_.area.left(), steps.stepSize, steps.positions.size());
    // Without a step under the pointer, or with the one already shown, the cursor is left as it
    // is.
    if (!index || (hovered_ && *hovered_ == steps.positions[*index])) {
        return;
    }
    showStep(*index);
}

void TimeChart::showStep(std::size_t index) {
    // Through the cursor, so that every chart sharing it (this one too) shows the step.
    cursor_->setTime(
        addMinutes(content_.span.start, static_cast<std::int64_t>(index) * content_.span.granularity));
}

// Steps are inclusive but the emitted end is exclusive, hence last + 1: steps 2 to 4 of 5 minutes
// from 10:00 give 10:10 to 10:25.
void TimeChart::chooseSteps(const TimeChartSelection& steps) {
    const TimeChartSpan& span = content_.span;
    Q_EMIT rangeSelected(
        addMinutes(span.start, static_cast<std::int64_t>(steps.first) * span.granularity),
        addMinutes(span.start, static_cast<std::int64_t>(steps.last + 1) * span.granularity));
}

std::size_t TimeChart::stepCount() const {
    const std::int64_t n = chartStepCount(content_.span.start, content_.span.end, content_.span.granularity);
    // A count of zero or less becomes 0 before the cast, since a negative number would turn into a
    // huge unsigned one.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Moves from the step shown now, which may be none. When there is no step to go to, the cursor
// keeps its time.
void TimeChart::moveCursor(TimeChartStepMove move) {
    if (const std::optional<std::size_t> to = timeChartMovedStep(
            hoveredIndex_, move, stepCount(), timeChartPageSteps(content_.span.granularity))) {
        showStep(*to);
    }
}

// Zooms around the step shown, or around the middle one when none is: with 12 steps that is index
// 6. The result leaves through chooseSteps, so a listener cannot tell it from a drag.
void TimeChart::zoomIn() {
    const std::size_t n = stepCount();
    const std::optional<TimeChartSelection> steps =
        timeChartZoomInSelection(hoveredIndex_.value_or(n / 2), n, geometry_.stepSize, box_.area.height());
    if (steps) {
        chooseSteps(*steps);
    }
}

bool TimeChart::event(QEvent* event) {
    // Esc hides a cursor the chart shows before it means anything to the page (the page's Esc leaves
    // a zoomed range).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && hoveredIndex_) {
            // An accepted override makes Qt deliver the key as an ordinary press instead of
            // triggering a shortcut; keyPressEvent then clears the cursor.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool TimeChart::eventFilter(QObject* watched, QEvent* event) {
    // The popup is placed in screen coordinates, so it must be placed again when the chart's
    // window moves. updatePopup decides which window is watched.
    if (watched == popupWindow_ && event->type() == QEvent::Move) {
        updatePopup();
    }
    return QWidget::eventFilter(watched, event);
}

void TimeChart::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is removed so that the keypad's keys work like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // + and = share a key, and + is shifted on most layouts.
    const bool plain = modifiers == Qt::NoModifier;
    // True with Shift or with nothing held; Ctrl, Alt or Meta still makes it false, which leaves
    // combinations such as Ctrl and + to others.
    const bool shifted = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    std::optional<TimeChartStepMove> move;
    switch (event->key()) {
    case Qt::Key_Left:
        move = TimeChartStepMove::previous;
        break;
    case Qt::Key_Right:
        move = TimeChartStepMove::next;
        break;
    case Qt::Key_PageUp:
        move = TimeChartStepMove::earlierPage;
        break;
    case Qt::Key_PageDown:
        move = TimeChartStepMove::laterPage;
        break;
    case Qt::Key_Home:
        move = TimeChartStepMove::first;
        break;
    case Qt::Key_End:
        move = TimeChartStepMove::last;
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (shifted) {
            zoomIn();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Minus:
        if (shifted) {
            Q_EMIT zoomOutRequested();
            event->accept();
            return;
        }
        break;
    case Qt::Key_0:
    case Qt::Key_Backspace:
        if (plain) {
            Q_EMIT fullRangeRequested();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        // With no step shown, Esc is not used here and goes on to the base class, like every key
        // that ends in a break without a move.
        if (plain && hoveredIndex_) {
            cursor_->setTime(std::nullopt);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Moves need no modifier at all, so Shift or Ctrl with an arrow key is passed on.
    if (move && plain) {
        moveCursor(*move);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimeChart::focusOutEvent(QFocusEvent* event) {
    // The keyboard's cursor goes with the keyboard, as the pointer's goes when it leaves; it stays
    // when the keyboard moves on to a chart showing the same cursor (the tile's next chart reads the
    // same moment), under a pointer that rests on the chart, and behind a menu.
    const auto* next = qobject_cast<const TimeChart*>(QApplication::focusWidget());
    // Qt has already switched to the new focus widget when this event arrives, so next is the
    // chart receiving the keyboard, or null if it is something else.
    const bool sameCursor = next != nullptr && next->sharedCursor() == cursor_;
    if (!sameCursor && !pointerInArea_ && event->reason() != Qt::PopupFocusReason) {
        cursor_->setTime(std::nullopt);
    }
    QWidget::focusOutEvent(event);
}

// The time is cleared on the cursor itself, so the marker disappears from all the charts that
// share it.
void TimeChart::clearHover() {
    pointerInArea_ = false;
    cursor_->setTime(std::nullopt);
}

void TimeChart::followCursor() {
    const std::optional<DateTime>& time = cursor_->time();
    // A shared time may lie outside this chart's span; it then has no index here and the chart
    // shows nothing for it.
    const std::optional<std::size_t> index =
        time ? chartStepIndexOf(content_.span.start, content_.span.end, content_.span.granularity, *time)
             : std::nullopt;
    std::optional<TimeChartPosition> position;
    if (index) {
        // The same position the full walk gives, without walking the span.
        const auto n = static_cast<double>(
            chartStepCount(content_.span.start, content_.span.end, content_.span.granularity));
        const double stepSize = box_.area.width() / n;
        // The marker sits in the middle of its step: an area 300 wide with 12 steps has steps of
        // 25, so index 3 is at 12.5 + 75 = 87.5.
        position = TimeChartPosition{stepSize / 2 + stepSize * static_cast<double>(*index), std::nullopt};
        // The lookup needs an entry at exactly the cursor's time. Without one the position has no
        // value: the marker is still drawn and the description says "No value", but updatePopup
        // shows no popup.
        if (auto it = content_.data.find(*time); it != content_.data.end()) {
            double sum = 0;
            for (double v : it->second) {
                sum += v;
            }
            position->value = sum;
        }
    }
    // Nothing visible has changed, so the repaint is saved and a screen reader is not told the
    // same step again.
    if (position == hovered_) {
        return;
    }
    hovered_ = position;
    hoveredTime_ = index ? time : std::nullopt;
    hoveredIndex_ = index;
    if (index) {
        readOut_ = (position->value ? formatValue(*position->value) : QStringLiteral("No value")) +
                   QStringLiteral(", ") + timeChartStepSpanLabel(*time, content_.span.granularity);
    } else {
        readOut_.clear();
    }
    // A screen reader hears the step the cursor moved to as the focused chart's new description.
    setAccessibleDescription(index ? readOut_ : summary_);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    updatePopup();
    update();
}

void TimeChart::updatePopup() {
    // The popup needs a step with a value and a visible chart. It is made the first time all of
    // this holds and later just hidden and shown.
    if (!hovered_ || !hovered_->value || !hoveredTime_ || !isVisible()) {
        if (popup_) {
            popup_->hide();
        }
        return;
    }
    if (!popup_) {
        popup_ = new ValuePopup(this);
    }
    popup_->text = readOut_;
    // The chart can end up in another window; the filter moves with it, so that moves of the old
    // window no longer reach this chart.
    if (window() != popupWindow_) {
        // A cursor set by keys stays while the window is moved: the popup goes along.
        if (popupWindow_) {
            popupWindow_->removeEventFilter(this);
        }
        popupWindow_ = window();
        popupWindow_->installEventFilter(this);
    }
    const QFontMetricsF metrics(popup_->font());
    const QSizeF textSize(metrics.horizontalAdvance(popup_->text), metrics.height());
    // The rectangle is relative to the area, so it is shifted first by the area's corner and then
    // by the chart's position on the screen.
    const QRectF box = timeChartPopupRect(hovered_->x, textSize).translated(box_.area.topLeft());
    popup_->place(box.translated(mapToGlobal(QPoint(0, 0))));
    popup_->show();
    popup_->raise();
    // Two steps can give a box of the same size and place, so the repaint for the new text is
    // requested explicitly.
    popup_->update();
}

void TimeChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QFontMetricsF titleMetrics(titleFont_);
    p.setPen(textPen_);
    p.setFont(titleFont_);
    // drawText at a point takes the baseline, while the layout gives the top of the text, so the
    // ascent is added.
    p.drawText(box_.title + QPointF(0, titleMetrics.ascent()), content_.title);
    p.setFont(scaleFont_);
    p.drawText(box_.scaleLabel + QPointF(0, QFontMetricsF(scaleFont_).ascent()), scaleText_);

    // From here on coordinates are relative to the area, as the geometry, the selection and the
    // marker are. The title and scale label use the widget's own and must be drawn before this.
    p.translate(box_.area.topLeft());
    const TimeChartGeometry& g = geometry_;
    // The layout decides which layer lies over which; the cases can stand in any order.
    for (const TimeChartLayer layer : g.drawOrder) {
        switch (layer) {
        case TimeChartLayer::baseLine:
            p.fillRect(g.baseLine, baseLineBrush_);
            break;
        case TimeChartLayer::topLine:
            p.setPen(topLinePen_);
            p.drawLine(g.topLine);
            break;
        case TimeChartLayer::ticks:
            p.setPen(tickPen_);
            for (const TimeChartTick& tick : g.ticks) {
                p.drawLine(tick.line);
            }
            break;
        case TimeChartLayer::labels:
            p.setPen(labelPen_);
            p.setFont(labelFont_);
            for (const TimeChartTick& tick : g.ticks) {
                if (tick.labelShown) {
                    p.drawText(tick.labelRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tick.label);
                }
            }
            break;
        case TimeChartLayer::bars:
            for (const TimeChartBar& bar : g.bars) {
                // A series without a colour is not drawn. The cast also turns a negative number
                // into a very large one, which fails the same test.
                if (static_cast<std::size_t>(bar.series) < seriesBrushes_.size()) {
                    p.fillRect(bar.rect, seriesBrushes_[static_cast<std::size_t>(bar.series)]);
                }
            }
            break;
        }
    }
    // The selection and then the marker are painted after the layers, so they lie over the bars.
    if (selection_) {
        p.fillRect(selection_->band, selectionBrush_);
        p.setPen(selectionPen_);
        p.drawLine(selection_->band.topLeft(), selection_->band.bottomLeft());
        p.drawLine(selection_->band.topRight(), selection_->band.bottomRight());
    }
    if (hovered_) {
        p.fillRect(timeChartMarkerRect(hovered_->x, box_.area.height()), markerBrush_);
    }
}

} // namespace corvane
