#pragma once

#include <QList>

class QWidget;

namespace corvane {

// F6 and Shift+F6: the keyboard jumps between the panes of a page (the filter bar, the table, the
// inspector, the status bar) instead of walking every control on the way with Tab.
namespace pane_cycle {

// The control of the pane that takes the keyboard: the first one Tab would reach inside it (the
// pane itself when it takes focus), visible and enabled; null when the pane has none.
QWidget* firstFocusable(QWidget* pane);

// The index in panes of the pane holding the widget (itself or an ancestor), or -1.
int paneOf(const QList<QWidget*>& panes, const QWidget* widget);

// Moves the keyboard focus from the pane that holds `from` to the next (or previous) pane that has
// a control to focus, wrapping around; from no pane to the first (or last) one. Returns the widget
// now focused, or null when no pane has one.
QWidget* cycle(const QList<QWidget*>& panes, const QWidget* from, bool forward);

} // namespace pane_cycle
} // namespace corvane
