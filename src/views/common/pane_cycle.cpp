#include "views/common/pane_cycle.h"

#include <QWidget>

namespace corvane::pane_cycle {
namespace {

bool takesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() &&
           !w->focusProxy();
}

} // namespace

QWidget* firstFocusable(QWidget* pane) {
    if (!pane || !pane->isVisible()) {
        return nullptr;
    }
    if (takesTab(pane)) {
        return pane;
    }
    // The focus chain is Tab's order; it runs through the whole window and back to its start.
    for (QWidget* w = pane->nextInFocusChain(); w && w != pane; w = w->nextInFocusChain()) {
        if (pane->isAncestorOf(w) && takesTab(w)) {
            return w;
        }
    }
    return nullptr;
}

int paneOf(const QList<QWidget*>& panes, const QWidget* widget) {
    for (int i = 0; widget && i < panes.size(); ++i) {
        if (panes[i] && (panes[i] == widget || panes[i]->isAncestorOf(widget))) {
            return i;
        }
    }
    return -1;
}

QWidget* cycle(const QList<QWidget*>& panes, const QWidget* from, bool forward) {
    const int count = int(panes.size());
    if (count == 0) {
        return nullptr;
    }
    const int current = paneOf(panes, from);
    const int step = forward ? 1 : count - 1;
    // From outside every pane, the first step lands on the first (or the last) pane.
    int at = current >= 0 ? current : (forward ? count - 1 : 0);
    for (int tried = 0; tried < count; ++tried) {
        at = (at + step) % count;
        if (at == current) {
            break; // round again to where the keyboard is: no other pane has a control
        }
        if (QWidget* target = firstFocusable(panes[at])) {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return target;
        }
    }
    return nullptr;
}

} // namespace corvane::pane_cycle
