/*
 * Paints a blue to violet gradient with soft glows into an image and works out which part of it
 * fills an area of another shape. picture() keeps one 1600 by 1000 result in a function-local
 * static and hands it out by reference; the other two methods depend on their arguments alone. A
 * caller that draws picture() through the rectangle from coverSource() can resize freely without
 * the image being generated again.
 */
#include "views/navigation/sign_in_background.h"

#include <QLinearGradient>

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace corvane {

const QImage& SignInBackground::picture() {
    static const QImage image = generate(QSize(1600, 1000));
    return image;
}

QImage SignInBackground::generate(QSize size) {
    // A new QImage holds uninitialised pixels; the gradient fill below covers them all before the
    // glows blend in.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    QLinearGradient base(0, 0, w, h);
    base.setColorAt(0.0, QColor(0x0F, 0x1E, 0x4A));
    base.setColorAt(0.55, QColor(0x23, 0x3C, 0x9B));
    base.setColorAt(1.0, QColor(0x5B, 0x2A, 0x86));
    p.fillRect(image.rect(), base);

    // Soft glows: centre (as fractions of the size), radius (fraction of the width), colour.
    struct Glow {
        qreal x, y, r;
        QColor color;
    };
    const Glow glows[] = {
        {0.15, 0.20, 0.45, QColor(0x35, 0x78, 0xF6, 150)},
        {0.85, 0.30, 0.35, QColor(0xC0, 0x4F, 0xD8, 110)},
        {0.60, 0.90, 0.50, QColor(0x2F, 0xB5, 0xC8, 90)},
    };
    p.setPen(Qt::NoPen);
    for (const Glow& glow : glows) {
        const QPointF centre(glow.x * w, glow.y * h);
        QRadialGradient g(centre, glow.r * w);
        g.setColorAt(0.0, glow.color);
        // Ends in the same colour at alpha 0, so the glow has faded out exactly at the ellipse's
        // rim and shows no edge there.
        QColor clear = glow.color;
        clear.setAlpha(0);
        g.setColorAt(1.0, clear);
        p.setBrush(g);
        p.drawEllipse(centre, glow.r * w, glow.r * w);
    }
    return image;
}

QRectF SignInBackground::coverSource(QSizeF pictureSize, QSizeF targetSize) {
    if (pictureSize.isEmpty() || targetSize.isEmpty()) {
        return {};
    }
    // The larger of the two scale factors fills the target; the other direction overflows.
    const qreal scale =
        std::max(targetSize.width() / pictureSize.width(), targetSize.height() / pictureSize.height());
    // A 1600 by 1000 picture on an 800 by 800 target gives scale max(0.5, 0.8) = 0.8, so 1000 by
    // 1000 picture pixels are shown, starting at x = 300, y = 0.
    const QSizeF shown(targetSize.width() / scale, targetSize.height() / scale);
    return QRectF(
        QPointF((pictureSize.width() - shown.width()) / 2, (pictureSize.height() - shown.height()) / 2),
        shown);
}

} // namespace corvane
