#pragma once

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <functional>

// Driving the window as a keyboard does: every key goes where a real one would, and the tests find
// controls by what a screen reader says of them, not by counting Tab presses (so a control added
// on the way does not break them).
namespace views_test {

// Where the next key goes: an open menu, else the focused control, else the dialog or window on top.
inline QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup; // a drop-down's list, a menu
    }
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

inline bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = keyTarget();
    if (!target) {
        return false;
    }
    QTest::keyClick(target, key, modifiers);
    return true;
}

inline bool typeText(const QString& text) {
    QWidget* target = keyTarget();
    if (!target) {
        return false;
    }
    QTest::keyClicks(target, text);
    return true;
}

inline QString spokenName(const QWidget* w) {
    QAccessibleInterface* accessible =
        w ? QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w)) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// A control of that type whose name is `name`: the name it is spoken by or, for a drop-down (which
// is spoken by its current entry on Linux), the name it was given.
template <class W> std::function<bool(QWidget*)> named(const QString& name) {
    return [name](QWidget* w) {
        return qobject_cast<W*>(w) && (spokenName(w) == name || w->accessibleName() == name);
    };
}

// Presses Tab until the focused control matches (at most `limit` times, around the whole window);
// returns it, or null when Tab never reaches one.
inline QWidget* tabTo(const std::function<bool(QWidget*)>& matches, int limit = 100) {
    QStringList visited;
    for (int i = 0; i <= limit; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && matches(focus)) {
            return focus;
        }
        visited << (focus ? QString::fromLatin1(focus->metaObject()->className()) + u' ' + spokenName(focus)
                          : QStringLiteral("(nothing)"));
        if (i < limit && !press(Qt::Key_Tab)) {
            break;
        }
    }
    qWarning("Tab never reached the control; it went through: %s",
             qPrintable(visited.join(QStringLiteral(" | "))));
    return nullptr;
}

inline bool focusWithin(const QWidget* pane) {
    const QWidget* focus = QApplication::focusWidget();
    return pane && focus && (focus == pane || pane->isAncestorOf(focus));
}

// The offscreen platform does not always move the activation to a dialog that opens, hands it back to
// no window when one closes, and drops it when the focused widget goes with a page; a desktop's
// window manager does each of these. Keys then reach the window's (or dialog's) focused control.
inline bool reactivate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) &&
           QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

} // namespace views_test
