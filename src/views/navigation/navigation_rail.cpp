/*
 * Draws a column of checkable buttons and reports which one becomes checked. The buttons sit in
 * one exclusive group, and each gets its position in the column as its id, so ids, indexes and
 * signal arguments are the same number. A check made by mouse, keyboard or assistive tool goes
 * through the group's toggle signal to destinationSelected, while setSelectedIndex silences the
 * group so that a selection made in code is not reported back.
 */
#include "views/navigation/navigation_rail.h"

#include "theme/desktop_colors.h"
#include "theme/theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane {
namespace {

constexpr int kRailWidth = 50;
constexpr int kIconSize = 18;

// One destination: the icon on a pill that is tinted when selected, the label in small print.
class RailDestination : public QAbstractButton {
public:
    RailDestination(Icons::Kind icon, const QString& label)
        : icon_(icon) {
        setText(label);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setToolTip(label);
        setFixedSize(kRailWidth, 50);
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() - 1.5);
        setFont(small);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const DesktopColors& colors = DesktopColors::of(*this);
        const QColor foreground = isChecked() ? colors.accent.text : palette().color(QPalette::WindowText);
        // Centred across the button: at a width of 50 it spans x 9 to 41 and y 6 to 30, just above
        // the label, which starts at y 31.
        const QRectF pill(width() / 2.0 - 16, 6, 32, 24);
        if (isChecked() || underMouse()) {
            QColor fill = isChecked() ? colors.accent.base : palette().color(QPalette::WindowText);
            // The selected state wins over hover, so pointing at the selected destination leaves
            // its tint unchanged.
            fill.setAlphaF(isChecked() ? 0.2 : 0.06);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(pill, 12, 12);
        }
        if (hasFocus()) {
            // The keyboard's place, visible in both themes: an accent ring around the whole
            // destination, apart from the tint that marks the selected one.
            p.setPen(QPen(colors.accent.text, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(2.75, 1.75, -2.75, -1.75), 8, 8);
        }
        // Half the icon size back from the pill's centre: (25, 18) less 9 each way puts the icon
        // at (16, 9).
        const QPointF iconTopLeft = pill.center() - QPointF(kIconSize / 2.0, kIconSize / 2.0);
        p.drawPixmap(iconTopLeft, Icons::pixmap(icon_, foreground, kIconSize, devicePixelRatioF()));
        p.setPen(foreground);
        p.drawText(QRect(0, 31, width(), height() - 31), Qt::AlignHCenter | Qt::AlignTop, text());
    }

    void focusInEvent(QFocusEvent* event) override {
        update();
        QAbstractButton::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        update();
        QAbstractButton::focusOutEvent(event);
    }

    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    Icons::Kind icon_;
};

} // namespace

NavigationRail::NavigationRail(QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
    , column_(new QVBoxLayout(this)) {
    setMinimumWidth(kRailWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    column_->setContentsMargins(0, 8, 0, 8);
    column_->setSpacing(4);
    // This stretch stays the last item and pushes the destinations to the top; addDestination
    // relies on it being there.
    column_->addStretch(1);
    group_->setExclusive(true);
    // The checked state, not the click: a screen reader's Toggle (and Space) checks a destination
    // without clicking it.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving the selection toggles two buttons, the old one off and the new one on. Passing on
        // the checked one alone gives one signal for each change.
        if (checked) {
            Q_EMIT destinationSelected(id);
        }
    });
}

void NavigationRail::addDestination(Icons::Kind icon, const QString& label) {
    auto* button = new RailDestination(icon, label);
    // The id is the number of buttons before this one joins, so the first gets 0 and the second 1.
    group_->addButton(button, static_cast<int>(group_->buttons().size()));
    // In front of the closing stretch: with the stretch alone the count is 1 and the button goes
    // in at 0, the next one at 1.
    column_->insertWidget(column_->count() - 1, button);
    // The first destination starts out selected. The group's signal is already connected, so this
    // emits destinationSelected(0) to whoever is listening by then.
    if (group_->buttons().size() == 1) {
        button->setChecked(true);
    }
}

void NavigationRail::setSelectedIndex(int index) {
    // An index without a button yields null, and the selection stays as it was.
    if (QAbstractButton* button = group_->button(index)) {
        // Blocks the group's signals and not the button's; the group still unchecks the previous
        // button.
        const QSignalBlocker quiet(group_); // shown, not chosen by the user
        button->setChecked(true);
    }
}

void NavigationRail::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Theme::surface(palette()));
}

} // namespace corvane
