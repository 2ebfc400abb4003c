/*
 * Holds a callback back until a window has painted, using an event filter on the whole application
 * that deletes itself afterwards. Two timers lead to finish(): the one for latest starts at
 * construction, the one for settle at the first paint, and whichever fires first wins. With settle
 * 200 ms and latest 1000 ms, a first paint at 900 ms runs the callback at 1000, not 1100.
 */
#include "views/common/after_first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace corvane {

namespace {

// Watches the application's paint events until the window's first; then hands over once.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::chrono::milliseconds settle, std::chrono::milliseconds latest,
                    std::function<void()> then)
        : QObject(&window)
        , window_(&window)
        , settle_(settle)
        , then_(std::move(then)) {
        qApp->installEventFilter(this);
        QTimer::singleShot(latest, this, [this] { finish(); });
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        // An application filter also sees events of objects that are not widgets, so the cast must
        // wait for isWidgetType().
        if (!painted_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == window_) {
            painted_ = true;
            qApp->removeEventFilter(this);
            // The frame is drawn and flushed first.
            QTimer::singleShot(settle_, this, [this] { finish(); });
        }
        return false;
    }

private:
    void finish() {
        if (done_) {
            return;
        }
        done_ = true;
        qApp->removeEventFilter(this);
        // Taken out first, so the callback may delete the window, which owns this watch.
        const std::function<void()> then = std::move(then_);
        deleteLater();
        then();
    }

    QWidget* window_;
    std::chrono::milliseconds settle_;
    std::function<void()> then_;
    bool painted_ = false;
    bool done_ = false;
};

} // namespace

void afterFirstPaint(QWidget& window, std::chrono::milliseconds settle, std::chrono::milliseconds latest,
                     std::function<void()> then) {
    new FirstPaintWatch(window, settle, latest, std::move(then));
}

} // namespace corvane
