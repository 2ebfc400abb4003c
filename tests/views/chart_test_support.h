#pragma once

#include "views/charts/time_chart.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace chart_test {

// A grab of widget with the value popups of its charts drawn where they stand: they are windows of
// their own and a plain grab leaves them out.
inline QPixmap grabWithPopups(QWidget& widget) {
    const QPixmap plain = widget.grab();
    QRect canvas = widget.rect();
    QList<QPair<QPoint, QPixmap>> popups;
    for (corvane::TimeChart* chart : widget.findChildren<corvane::TimeChart*>()) {
        if (QWidget* popup = chart->valuePopup()) {
            const QPoint at = widget.mapFromGlobal(popup->pos());
            popups.append({at, popup->grab()});
            canvas |= QRect(at, popup->size());
        }
    }
    // Room for what stands past the widget's edges, as it does on the screen.
    QPixmap pixmap(canvas.size() * plain.devicePixelRatio());
    pixmap.setDevicePixelRatio(plain.devicePixelRatio());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.translate(-canvas.topLeft());
    p.drawPixmap(QPoint(0, 0), plain);
    for (const auto& [at, image] : popups) {
        p.drawPixmap(at, image);
    }
    return pixmap;
}

inline bool saveScreenshotWithPopups(QWidget& widget, const QString& name) {
    const QString dir = QStringLiteral(CORVANE_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    return grabWithPopups(widget).save(dir + "/" + name + ".png");
}

} // namespace chart_test
