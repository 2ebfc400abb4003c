#include "views/logs/session_timeline_view.h"

#include "theme/desktop_colors.h"
#include "views/common/accessible_factory.h"
#include "views/common/plain_label.h"
#include "views/logs/log_level_icon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace corvane {

struct SessionTimelineView::Paints {
    Appearance appearance = Appearance::light;
    QFont label;
    QColor labelText;
    QColor lane;
    QColor grid;
    QColor queryPlain;
    QColor messagePlain;
    QColor slow;
    QColor failed;
    std::array<QColor, 5> levels;
    QPen hover;
    QPen focus;
};

namespace {

// One item of the timeline for screen readers: its text, its place, and Press to open it.
class TimelineItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TimelineItemAccessible(SessionTimelineView* view, int item, int generation)
        : view_(view)
        , item_(item)
        , generation_(generation) {}

    int item() const { return item_; }
    int generation() const { return generation_; }

    bool isValid() const override {
        return view_ && view_->sessionGeneration() == generation_ && item_ < view_->itemCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? view_->itemText(item_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = view_->itemRect(item_);
        return {view_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.selected = view_->currentItem() == item_;
        state.focused = state.selected && view_->hasFocus();
        state.invisible = !view_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid()) {
            return {};
        }
        QStringList names{setFocusAction()};
        if (view_->itemOpens(item_)) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        if (name == pressAction()) {
            view_->setCurrentItem(item_);
            view_->choose(item_);
        } else if (name == setFocusAction()) {
            view_->setFocus(Qt::OtherFocusReason);
            view_->setCurrentItem(item_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<SessionTimelineView> view_;
    int item_;
    int generation_;
};

// The timeline as a list: one child per item, made when first asked for and kept for the session
// shown; a new session drops them.
class TimelineAccessible : public QAccessibleWidget {
public:
    explicit TimelineAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::List) {}
    ~TimelineAccessible() override { drop(); }

    int childCount() const override { return view()->itemCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        const int generation = view()->sessionGeneration();
        if (generation != generation_) {
            drop();
            generation_ = generation;
        }
        if (const auto found = children_.find(index); found != children_.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* child = new TimelineItemAccessible(view(), index, generation);
        children_.emplace(index, QAccessible::registerAccessibleInterface(child));
        return child;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const TimelineItemAccessible*>(child);
        return item && item->isValid() && item->parent() == this ? item->item() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int item = view()->timeline().itemAt(view()->mapFromGlobal(QPoint(x, y)));
        return item >= 0 ? child(item) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return view()->hasFocus() && view()->currentItem() >= 0 ? child(view()->currentItem()) : nullptr;
    }

private:
    SessionTimelineView* view() const { return static_cast<SessionTimelineView*>(widget()); }
    void drop() const {
        for (const auto& [index, id] : children_) {
            QAccessible::deleteAccessibleInterface(id);
        }
        children_.clear();
    }

    mutable std::unordered_map<int, QAccessible::Id> children_;
    mutable int generation_ = 0;
};

} // namespace

SessionTimelineView::SessionTimelineView(QWidget* parent)
    : QWidget(parent) {
    useAccessibleInterface<SessionTimelineView, TimelineAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Timeline"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

SessionTimelineView::~SessionTimelineView() = default;

void SessionTimelineView::setSession(std::shared_ptr<SessionLogInfo> session) {
    if (session == session_) {
        return;
    }
    session_ = std::move(session);
    timeline_.reset();
    current_ = -1;
    hovered_ = -1;
    pressed_ = -1;
    // Items of the last session are no longer this list's children.
    ++generation_;
    setFixedHeight(std::max(timeline().height, 1));
    updateGeometry();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&changed);
    }
}

const SessionTimeline& SessionTimelineView::timeline() const {
    const int layoutWidth =
        std::max(width(), int(SessionTimeline::kLabelWidth + SessionTimeline::kRightMargin) + 1);
    if (!timeline_ || laidOutWidth_ != layoutWidth) {
        static const SessionLogInfo nothing;
        timeline_ = SessionTimeline::of(session_ ? *session_ : nothing, layoutWidth);
        laidOutWidth_ = layoutWidth;
    }
    return *timeline_;
}

QString SessionTimelineView::itemText(int item) const {
    if (!session_ || item < 0 || item >= itemCount()) {
        return {};
    }
    return timelineItemText(*session_, timeline().items[size_t(item)]);
}

bool SessionTimelineView::itemOpens(int item) const {
    if (!session_ || item < 0 || item >= itemCount()) {
        return false;
    }
    const TimelineItem& shown = timeline().items[size_t(item)];
    return shown.kind != TimelineItem::Kind::message || session_->messages[shown.source]->error.has_value();
}

EntryListModel::Item SessionTimelineView::entry(int item) const {
    const TimelineItem& shown = timeline().items[size_t(item)];
    switch (shown.kind) {
    case TimelineItem::Kind::logEntry:
        return session_->logs[shown.source];
    case TimelineItem::Kind::query:
        return session_->queries[shown.source];
    case TimelineItem::Kind::message:
        break;
    }
    return session_->messages[shown.source];
}

void SessionTimelineView::setCurrentItem(int item) {
    item = item < 0 || item >= itemCount() ? -1 : item;
    if (item == current_) {
        return;
    }
    current_ = item;
    update();
    if (current_ >= 0 && hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(current_);
        QAccessible::updateAccessibility(&focus);
    }
}

void SessionTimelineView::choose(int item) {
    if (itemOpens(item)) {
        Q_EMIT itemChosen(item);
    }
}

QRect SessionTimelineView::itemRect(int item) const {
    if (item < 0 || item >= itemCount()) {
        return {};
    }
    return timeline().items[size_t(item)].rect.toAlignedRect();
}

QSize SessionTimelineView::sizeHint() const {
    return {300, std::max(timeline().height, 1)};
}

QSize SessionTimelineView::minimumSizeHint() const {
    return {int(SessionTimeline::kLabelWidth) + 60, std::max(timeline().height, 1)};
}

const SessionTimelineView::Paints& SessionTimelineView::paints() const {
    const Appearance appearance = Theme::appearanceOf(*this);
    if (!paints_ || paints_->appearance != appearance) {
        const DesktopColors& colors = DesktopColors::of(appearance);
        auto made = std::make_unique<Paints>();
        made->appearance = appearance;
        made->label = font();
        made->label.setPointSizeF(font().pointSizeF() - 1.0);
        made->labelText = Theme::mutedText(palette());
        QColor lane = palette().color(QPalette::WindowText);
        lane.setAlphaF(appearance == Appearance::dark ? 0.07 : 0.05);
        made->lane = lane;
        made->grid = Theme::divider(palette());
        // The colours of the query status label and the table's marks.
        made->queryPlain = colors.green.base;
        made->messagePlain = colors.accent.base;
        made->slow = colors.orange.base;
        made->failed = colors.red.base;
        for (int level = 0; level < 5; ++level) {
            made->levels[size_t(level)] = LogLevelIcon::badge(level).color;
        }
        made->hover = QPen(palette().color(QPalette::WindowText), 1);
        made->focus = QPen(colors.accent.text, 1.5);
        paints_ = std::move(made);
    }
    return *paints_;
}

void SessionTimelineView::paintEvent(QPaintEvent*) {
    const SessionTimeline& shown = timeline();
    const Paints& p = paints();
    QPainter painter(this);
    painter.setFont(p.label);
    const QFontMetrics metrics(p.label);

    for (const TimelineLane& lane : shown.lanes) {
        painter.fillRect(lane.rect, p.lane);
        painter.setPen(p.labelText);
        const QRectF label(0, lane.rect.top(), SessionTimeline::kLabelWidth - 6, lane.rect.height());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(lane.label, Qt::ElideRight, int(label.width())));
    }
    const qreal axisTop = shown.plot.bottom();
    for (size_t i = 0; i < shown.ticks.size(); ++i) {
        const TimelineTick& tick = shown.ticks[i];
        painter.setPen(p.grid);
        painter.drawLine(QPointF(tick.x, shown.plot.top()), QPointF(tick.x, axisTop + 3));
        // The first time starts at its line, the others are centred on theirs, all kept inside.
        const qreal textWidth = metrics.horizontalAdvance(tick.text) + 2;
        qreal left = i == 0 ? tick.x : tick.x - textWidth / 2;
        left = std::clamp(left, 0.0, std::max(0.0, width() - textWidth));
        painter.setPen(p.labelText);
        painter.drawText(QRectF(left, axisTop + 3, textWidth, SessionTimeline::kAxisHeight - 3),
                         Qt::AlignLeft | Qt::AlignVCenter, tick.text);
    }

    for (const TimelineItem& item : shown.items) {
        QColor colour;
        if (item.kind == TimelineItem::Kind::logEntry) {
            colour = p.levels[size_t(std::clamp(item.levelIndex, 0, 4))];
        } else if (item.tone == TimelineItem::Tone::failed) {
            colour = p.failed;
        } else if (item.tone == TimelineItem::Tone::slow) {
            colour = p.slow;
        } else {
            colour = item.kind == TimelineItem::Kind::query ? p.queryPlain : p.messagePlain;
        }
        if (item.timeKnown) {
            // Queries run back to back: a hairline keeps neighbours apart.
            QRectF drawn = item.rect;
            if (drawn.width() > 3) {
                drawn.setRight(drawn.right() - 1);
            }
            painter.fillRect(drawn, colour);
        } else {
            // Placed by its order only: an outline, not a mark at a time.
            painter.setPen(QPen(colour, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    painter.setBrush(Qt::NoBrush);
    if (hovered_ >= 0 && hovered_ < itemCount()) {
        painter.setPen(p.hover);
        painter.drawRect(shown.items[size_t(hovered_)].rect.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
    if (hasFocus()) {
        painter.setPen(p.focus);
        if (current_ >= 0 && current_ < itemCount()) {
            painter.drawRect(shown.items[size_t(current_)].rect.adjusted(-2.5, -2.5, 2.5, 2.5));
        } else {
            painter.drawRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }
}

void SessionTimelineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

bool SessionTimelineView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int item = timeline().itemAt(help->pos());
        if (item >= 0) {
            QToolTip::showText(help->globalPos(), plainToolTip(itemText(item)), this, itemRect(item));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange) {
        paints_.reset();
    }
    return QWidget::event(event);
}

void SessionTimelineView::setHovered(int item) {
    if (item != hovered_) {
        hovered_ = item;
        setCursor(itemOpens(item) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void SessionTimelineView::mouseMoveEvent(QMouseEvent* event) {
    setHovered(timeline().itemAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void SessionTimelineView::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void SessionTimelineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = timeline().itemAt(event->position());
    if (pressed_ >= 0) {
        setCurrentItem(pressed_);
    }
    event->accept();
}

void SessionTimelineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int item = timeline().itemAt(event->position());
    const bool same = item >= 0 && item == pressed_;
    pressed_ = -1;
    event->accept();
    if (same) {
        choose(item);
    }
}

void SessionTimelineView::keyPressEvent(QKeyEvent* event) {
    const int count = itemCount();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        setCurrentItem(current_ < 0 ? count - 1 : std::max(current_ - 1, 0));
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setCurrentItem(current_ < 0 ? 0 : std::min(current_ + 1, count - 1));
        break;
    case Qt::Key_Home:
        setCurrentItem(0);
        break;
    case Qt::Key_End:
        setCurrentItem(count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose(current_);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SessionTimelineView::focusInEvent(QFocusEvent* event) {
    // Tab lands on the first item, so Enter opens something straight away.
    if (current_ < 0 && itemCount() > 0) {
        setCurrentItem(0);
    }
    QWidget::focusInEvent(event);
    update();
}

void SessionTimelineView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace corvane
