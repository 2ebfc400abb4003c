#include "theme/corvane_style.h"

#include "theme/desktop_colors.h"
#include "theme/theme.h"

#include <QCommonStyle>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace corvane {

CorvaneStyle::CorvaneStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

namespace {

// The keyboard's place on any focused control: an accent ring just inside the option's rectangle.
void drawAccentRing(const QStyleOption& option, QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(DesktopColors::of(Theme::appearanceOf(option.palette)).accent.text, 1.5));
    painter.drawRoundedRect(QRectF(option.rect).adjusted(0.75, 0.75, -0.75, -0.75), 2.0, 2.0);
    painter.restore();
}

} // namespace

void CorvaneStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    // A transient bar fades in and out by itself: drawn as it is at every paint. The parts of a bar
    // are placed from the origin, not from its rectangle: one drawn elsewhere is drawn as it is.
    if (control == CC_ScrollBar && option->rect.topLeft().isNull() &&
        !styleHint(SH_ScrollBar_Transient, option, widget)) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            scrollBars_.draw(*bar, *painter, [&](const QStyleOptionSlider& at, QPainter& into) {
                QProxyStyle::drawComplexControl(control, &at, &into, widget);
            });
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void CorvaneStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        // Fusion's focus rectangle is a pale tint of the highlight, hard to find on either window
        // colour: the keyboard's place is an accent ring instead (shown, as Fusion's, once focus
        // has moved by keyboard).
        if (option->state & State_KeyboardFocusChange) {
            drawAccentRing(*option, *painter);
        }
        return;
    }
    if (element == PE_PanelItemViewItem || element == PE_PanelItemViewRow) {
        // Every cell of a list draws these two panels, which Fusion leaves to the common style:
        // asked there directly, they skip the frame colours Fusion works out (through HSV) before
        // any element, and the outline below, which they do not have.
        if (const auto* common = qobject_cast<const QCommonStyle*>(baseStyle())) {
            common->QCommonStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A control showing focus keeps Fusion's highlighted frame (text fields whenever they have focus,
    // the others when it came by keyboard); disabled ones stay faint.
    const bool hasFocus = option->state & State_HasFocus;
    const bool showsFocus =
        hasFocus && (element == PE_FrameLineEdit || (option->state & State_KeyboardFocusChange));
    if (showsFocus && element == PE_PanelButtonCommand) {
        // Fusion only tints the outline of a focused button: the accent ring of every focused control.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button || !(button->features & QStyleOptionButton::Flat)) {
            drawAccentRing(*option, *painter);
        }
    }
    if (showsFocus || !(option->state & State_Enabled)) {
        return;
    }
    const QColor outline = Theme::controlOutline(option->palette);
    // The same rectangles as Fusion's frames, so the outline replaces theirs exactly.
    switch (element) {
    case PE_IndicatorCheckBox: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(outline);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(outline);
        painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
        return;
    }
    case PE_FrameLineEdit: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(outline);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
        painter->restore();
        return;
    }
    case PE_PanelButtonCommand: {
        // Flat (auto-raised) buttons draw no frame at rest, and get none here; a default button keeps
        // its highlighted one.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            if (button->features & (QStyleOptionButton::Flat | QStyleOptionButton::DefaultButton)) {
                return;
            }
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, -0.5);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(outline);
        painter->drawRoundedRect(option->rect.adjusted(0, 1, -1, 0), 2.0, 2.0);
        painter->restore();
        return;
    }
    default:
        return;
    }
}

} // namespace corvane
