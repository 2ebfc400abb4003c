/*
 * Installs an event filter on the whole application while the dialog is visible and swallows input
 * meant for the windows under it. Events arrive in eventFilter, which first uses the dialog's own
 * Show and Hide to switch that filter on and off, then works out which window an event belongs to.
 * watching_ records whether the application filter is installed, so the constructor, the
 * destructor and both events can go through watchInput in any order.
 */
#include "views/dialogs/outside_click_closer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace corvane {

OutsideClickCloser::OutsideClickCloser(QDialog& dialog)
    : QObject(&dialog)
    , dialog_(dialog) {
    dialog_.installEventFilter(this);
    // A dialog that is already visible has had its Show event, so watching must start here.
    watchInput(dialog_.isVisible());
}

OutsideClickCloser::~OutsideClickCloser() {
    watchInput(false);
}

void OutsideClickCloser::watchInput(bool on) {
    if (on == watching_) {
        return;
    }
    watching_ = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool OutsideClickCloser::isBeneath(const QWidget* window) const {
    // Compares top-level windows, because the dialog's parent may be a widget deep inside one.
    for (const QWidget* w = dialog_.parentWidget(); w; w = w->parentWidget()) {
        if (w->window() == window) {
            return true;
        }
    }
    return false;
}

bool OutsideClickCloser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &dialog_) {
        if (event->type() == QEvent::Show) {
            watchInput(true);
        } else if (event->type() == QEvent::Hide) {
            watchInput(false);
        }
        return false;
    }
    // An application filter also sees objects that are not widgets, and the cast below needs a
    // widget.
    if (!watching_ || !watched->isWidgetType()) {
        return false;
    }
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window == &dialog_ || !isBeneath(window)) {
        return false; // the dialog itself, its own menus and dialogs, other windows
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        dialog_.reject(); // hidden at once; a dialog that deletes itself on close goes later
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    case QEvent::WindowActivate:
        // Child widgets get this event too; testing for the window itself queues one timer per
        // activation. With the dialog as context, the timer is dropped if the dialog is deleted
        // first.
        if (watched == window) {
            // After the activation is through, or it would end up beneath again.
            QTimer::singleShot(0, &dialog_, [dialog = &dialog_] {
                if (dialog->isVisible()) {
                    dialog->activateWindow();
                }
            });
        }
        return false;
    default:
        return false;
    }
}

} // namespace corvane
