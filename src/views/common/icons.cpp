#include "views/common/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {
namespace {

// Every symbol is drawn on a 24 x 24 grid.
constexpr qreal kGrid = 24.0;

void drawExclamation(QPainter& p, qreal top, qreal bottom, qreal dot) {
    p.drawLine(QPointF(12, top), QPointF(12, bottom));
    p.drawPoint(QPointF(12, dot));
}

void draw(QPainter& p, Icons::Kind kind, const QColor& color) {
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Icons::Kind::sessions:
        for (qreal y : {6.0, 12.0, 18.0}) {
            p.drawPoint(QPointF(4.5, y));
            p.drawLine(QPointF(9, y), QPointF(20.5, y));
        }
        break;
    case Icons::Kind::health: {
        const QPointF pulse[] = {{2, 13}, {7, 13}, {9.5, 6}, {14, 19}, {16.5, 13}, {22, 13}};
        p.drawPolyline(pulse, 6);
        break;
    }
    case Icons::Kind::connectionError: {
        auto circle = [](qreal x, qreal y, qreal r) {
            QPainterPath path;
            path.addEllipse(QPointF(x, y), r, r);
            return path;
        };
        QPainterPath body;
        body.addRoundedRect(QRectF(4, 12.5, 18, 7), 3.5, 3.5);
        const QPainterPath cloud = circle(8.5, 13.5, 4).united(circle(13.5, 10.5, 5.5)).united(body);
        p.drawPath(cloud);
        // The slash is cut out of the cloud so it reads on any background.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::transparent, 5.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(pen);
        p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
        break;
    }
    case Icons::Kind::unknownError: {
        QPainterPath triangle;
        triangle.moveTo(12, 3);
        triangle.lineTo(22, 20.5);
        triangle.lineTo(2, 20.5);
        triangle.closeSubpath();
        p.drawPath(triangle);
        drawExclamation(p, 9.5, 13.5, 17);
        break;
    }
    case Icons::Kind::error:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        drawExclamation(p, 7.5, 12.5, 16.5);
        break;
    }
}

} // namespace

QPixmap Icons::pixmap(Kind kind, const QColor& color, int size, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kGrid, size / kGrid);
    draw(p, kind, color);
    return pixmap;
}

QIcon Icons::icon(Kind kind, const QColor& color, int size) {
    QIcon icon;
    icon.addPixmap(pixmap(kind, color, size, 1.0));
    icon.addPixmap(pixmap(kind, color, size, 2.0));
    return icon;
}

} // namespace corvane
