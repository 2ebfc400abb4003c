#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

// Tells a page when it may have come into sight or gone out of it: shown or hidden, its window
// minimised or restored, blocked or unblocked by a dialog. What counts as out of sight is the
// page's to say (a page that refreshes by itself pauses then).
class PageSight : public QObject {
    Q_OBJECT
public:
    explicit PageSight(QWidget* page);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* page_;
    // Minimising and blocking arrive at the window, which may be the page itself.
    QPointer<QWidget> window_;
};

} // namespace corvane
