#include "views/common/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace corvane {
namespace {

// Every symbol is drawn on a 24 x 24 grid.
constexpr qreal kGrid = 24.0;

// The point takes its size from the pen draw() has set: 2 units wide with round caps, it becomes a
// round dot on the grid's centre line.
void drawExclamation(QPainter& p, qreal top, qreal bottom, qreal dot) {
    p.drawLine(QPointF(12, top), QPointF(12, bottom));
    p.drawPoint(QPointF(12, dot));
}

// Expects a painter already scaled to the grid, on a transparent surface of its own, since one
// case erases pixels. A kind without a case would leave the pixmap empty.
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
        // The count passed with a point array is written by hand and must match its length, here
        // and in the other polylines.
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
        // United into one path, so only the outer outline is drawn and not the edges where the
        // shapes overlap.
        const QPainterPath cloud = circle(8.5, 13.5, 4).united(circle(13.5, 10.5, 5.5)).united(body);
        p.drawPath(cloud);
        // The slash is cut out of the cloud so it reads on any background.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        // At 5 units against the slash's 2, the cut leaves 1.5 units free on each side of it.
        p.setPen(QPen(Qt::transparent, 5.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
        // Normal mode must be back before the slash is drawn, or it would erase as well.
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
    case Icons::Kind::refresh: {
        // An almost closed circle with an arrow head at its open end.
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 290 * 16);
        // The arc runs counterclockwise from 60 to 350 degrees, leaving a gap of 70 at the right.
        // It starts at about (16, 5.1), and the head sits around that point.
        const QPointF head[] = {{14.5, 3.0}, {19.5, 5.0}, {17.0, 9.5}};
        p.drawPolyline(head, 3);
        break;
    }
    case Icons::Kind::settings: {
        // Three sliders.
        const qreal knobs[] = {8, 15, 10};
        for (int i = 0; i < 3; ++i) {
            const qreal y = 6.0 + i * 6.0;
            p.drawLine(QPointF(3, y), QPointF(21, y));
            p.setBrush(color);
            p.drawEllipse(QPointF(knobs[i], y), 2.2, 2.2);
            p.setBrush(Qt::NoBrush);
        }
        break;
    }
    case Icons::Kind::slow: {
        // A stopwatch.
        p.drawEllipse(QPointF(12, 13.5), 8, 8);
        p.drawLine(QPointF(12, 13.5), QPointF(12, 9));
        p.drawLine(QPointF(12, 13.5), QPointF(15, 15.5));
        p.drawLine(QPointF(10, 2.5), QPointF(14, 2.5));
        // The stem ends on the dial's top edge, at 13.5 - 8 = 5.5.
        p.drawLine(QPointF(12, 2.5), QPointF(12, 5.5));
        break;
    }
    // Arc angles are in sixteenths of a degree: from 100 degrees a span of 320 reaches 420, the
    // same as 60, so the gap is 40 degrees wide near the top.
    case Icons::Kind::openSession: {
        // A ring with a gap: something still running.
        p.drawArc(QRectF(3, 3, 18, 18), 100 * 16, 320 * 16);
        break;
    }
    case Icons::Kind::dropDown: {
        const QPointF chevron[] = {{6, 9.5}, {12, 15.5}, {18, 9.5}};
        p.drawPolyline(chevron, 3);
        break;
    }
    case Icons::Kind::close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Icons::Kind::expand: {
        const QPointF topRight[] = {{14, 4}, {20, 4}, {20, 10}};
        const QPointF bottomLeft[] = {{10, 20}, {4, 20}, {4, 14}};
        p.drawPolyline(topRight, 3);
        p.drawPolyline(bottomLeft, 3);
        p.drawLine(QPointF(20, 4), QPointF(14, 10));
        p.drawLine(QPointF(4, 20), QPointF(10, 14));
        break;
    }
    case Icons::Kind::signOut: {
        const QPointF door[] = {{10, 4}, {4, 4}, {4, 20}, {10, 20}};
        p.drawPolyline(door, 4);
        p.drawLine(QPointF(9, 12), QPointF(20, 12));
        const QPointF head[] = {{16, 8}, {20, 12}, {16, 16}};
        p.drawPolyline(head, 3);
        break;
    }
    case Icons::Kind::stackTrace:
        // Frames stacked one inside the other.
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(8, 12), QPointF(20, 12));
        p.drawLine(QPointF(12, 18), QPointF(20, 18));
        p.drawPoint(QPointF(4, 12));
        p.drawPoint(QPointF(4, 18));
        p.drawPoint(QPointF(8, 18));
        break;
    case Icons::Kind::check: {
        p.setPen(QPen(color, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tick[] = {{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}};
        p.drawPolyline(tick, 3);
        break;
    }
    case Icons::Kind::failure:
        // A cross heavy enough to read at 10 pixels.
        p.setPen(QPen(color, 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case Icons::Kind::copy: {
        // Two sheets, the front one whole, the back one showing at its top and left.
        p.drawRoundedRect(QRectF(9, 9, 11, 12), 2, 2);
        const QPointF back[] = {{5, 15}, {4, 15}, {4, 4}, {15, 4}, {15, 5}};
        p.drawPolyline(back, 5);
        break;
    }
    case Icons::Kind::follow:
        // A dot sending waves to both sides: live.
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        // Each radius gets two arcs of 80 degrees around the dot, from -40 to 40 on the right and
        // from 140 to 220 on the left.
        for (const qreal r : {6.0, 10.0}) {
            const QRectF box(12 - r, 12 - r, 2 * r, 2 * r);
            p.drawArc(box, -40 * 16, 80 * 16);
            p.drawArc(box, 140 * 16, 80 * 16);
        }
        break;
    case Icons::Kind::search:
        // A magnifier.
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // On the diagonal the lens ends at 10 + 6 * 0.707, about 14.2, so a handle starting at
        // 14.5 touches it.
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    }
}

} // namespace

QPixmap Icons::pixmap(Kind kind, const QColor& color, int size, qreal devicePixelRatio) {
    // Size 16 at ratio 2 allocates 32 x 32 pixels, yet the painter still counts 16 units, because
    // the ratio is set before it starts.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 16 a grid unit becomes 16 / 24, about 0.67, so the 2-unit pen draws about 1.33 wide.
    p.scale(size / kGrid, size / kGrid);
    draw(p, kind, color);
    return pixmap;
}

namespace {

// Answers as an icon holding the pixmaps for ratios 1 and 2 would, but draws a pixmap only when a
// request needs it: a screen of ratio 1 never asks for the larger one (four times the pixels), and
// an icon of a widget not yet shown draws nothing, so the opening page's icons cost its first frame
// less. The pixmaps drawn so far sit in an ordinary icon that makes every choice (size, state, the
// disabled look): a request that fits `size` device pixels is answered from the ratio 1 pixmap there
// as it was with both present, a larger one gets both.
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(Icons::Kind kind, const QColor& color, const QColor& onColor, int size)
        : kind_(kind)
        , color_(color)
        , onColor_(onColor)
        , size_(size) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        drawFor(rect.size() * painter->device()->devicePixelRatio(), state);
        drawn_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        drawFor(size, state);
        return drawn_.actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        drawFor(size, state);
        return drawn_.pixmap(size, 1.0, mode, state);
    }

    // What QIcon asks for at a ratio above 1: `size` in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        drawFor(size, state);
        return drawn_.pixmap(size / scale, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(size_, size_), QSize(size_, size_) * 2};
    }

    QString key() const override { return QStringLiteral("corvane-symbol"); }
    QIconEngine* clone() const override { return new SymbolIconEngine(*this); }

private:
    void drawFor(const QSize& deviceSize, QIcon::State state) {
        const bool on = state == QIcon::On && onColor_.isValid();
        const bool fits = deviceSize.width() <= size_ && deviceSize.height() <= size_;
        for (const qreal ratio : {1.0, 2.0}) {
            const int bit = (ratio > 1.0 ? 1 : 0) + (on ? 2 : 0);
            if ((ratio > 1.0 && fits) || (drawnMask_ & (1 << bit)) != 0) {
                continue;
            }
            drawnMask_ |= 1 << bit;
            drawn_.addPixmap(Icons::pixmap(kind_, on ? onColor_ : color_, size_, ratio), QIcon::Normal,
                             on ? QIcon::On : QIcon::Off);
        }
    }

    Icons::Kind kind_;
    QColor color_;
    QColor onColor_;
    int size_;
    QIcon drawn_;
    int drawnMask_ = 0;
};

} // namespace

QIcon Icons::icon(Kind kind, const QColor& color, int size, const QColor& onColor) {
    return QIcon(new SymbolIconEngine(kind, color, onColor, size));
}

} // namespace corvane
