/*
 * Turns events of a page and of the window it sits in into one changed() signal. The constructor's
 * filter catches the page's own events; each Show then looks up the window again, since the page
 * may have moved to another.
 */
#include "views/common/page_sight.h"

#include <QEvent>
#include <QWidget>

namespace corvane {

PageSight::PageSight(QWidget* page)
    : QObject(page)
    , page_(page) {
    page_->installEventFilter(this);
}

bool PageSight::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched == page_ && window_ != page_->window()) {
            // A page that was its own window keeps its filter, which Show and Hide still need.
            if (window_ && window_ != page_) {
                window_->removeEventFilter(this);
            }
            window_ = page_->window();
            if (window_ != page_) {
                window_->installEventFilter(this);
            }
        }
        if (watched == page_) {
            Q_EMIT changed();
        }
        break;
    case QEvent::Hide:
        if (watched == page_) {
            Q_EMIT changed();
        }
        break;
    case QEvent::WindowStateChange:
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        if (watched == window_) {
            Q_EMIT changed();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
