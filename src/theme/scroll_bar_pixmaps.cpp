/*
 * Paints a scroll bar by copying an image kept from an earlier paint, and has the style draw that
 * image first when none matches. Each paint turns the option and the device's pixel ratio into a
 * key and looks it up in entries_. The match or the new image then goes to the front, so the list
 * stays ordered by last use.
 */
#include "theme/scroll_bar_pixmaps.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>
#include <utility>

namespace corvane {
namespace {

constexpr std::size_t kKeptBars = 8;

bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

ScrollBarPixmaps::Key ScrollBarPixmaps::keyOf(const QStyleOptionSlider& option, qreal dpr) {
    return Key{option.rect.size(),       dpr,
               int(option.orientation),  int(option.state),
               int(option.subControls),  int(option.activeSubControls),
               option.minimum,           option.maximum,
               option.sliderPosition,    option.sliderValue,
               option.singleStep,        option.pageStep,
               option.upsideDown,        int(option.direction),
               option.palette.cacheKey()};
}

void ScrollBarPixmaps::draw(const QStyleOptionSlider& option, QPainter& painter, const Draw& draw) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const Key key = keyOf(option, dpr);
    auto it = entries_.begin();
    while (it != entries_.end() && !(it->key == key)) {
        ++it;
    }
    if (it == entries_.end()) {
        // The image is sized in device pixels: a 12 x 200 bar at ratio 2 takes 24 x 400.
        QImage image(option.rect.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        // A new QImage holds uninitialised pixels, so it is cleared before the style blends over
        // it and isOpaque reads its alpha.
        image.fill(Qt::transparent);
        {
            QPainter into(&image);
            // As the widget's painter begins: the same pen, brush, font and hints.
            into.setPen(painter.pen());
            into.setBrush(painter.brush());
            into.setFont(painter.font());
            into.setBackground(painter.background());
            into.setRenderHints(painter.renderHints());
            into.setLayoutDirection(painter.layoutDirection());
            draw(option, into);
        }
        // A bar the style covers whole is copied onto the window as it is, not blended pixel by
        // pixel (which the raster engine also hands to its thread pool).
        if (isOpaque(image)) {
            image.reinterpretAsFormat(QImage::Format_RGB32);
        }
        // The last entry is the one drawn longest ago.
        if (entries_.size() >= kKeptBars) {
            entries_.pop_back();
        }
        it = entries_.insert(entries_.begin(), Entry{key, std::move(image)});
    } else if (it != entries_.begin()) {
        // Brings the hit to the front and keeps the order of the rest: a hit on c in a, b, c, d
        // gives c, a, b, d.
        std::rotate(entries_.begin(), it, it + 1);
        it = entries_.begin();
    }
    painter.drawImage(QPoint(0, 0), it->image);
}

} // namespace corvane
