#pragma once

#include <QImage>
#include <QStyle>

#include <functional>
#include <vector>

class QPainter;
class QStyleOptionSlider;

namespace corvane {

// Scroll bars as the style draws them, kept as images by everything the drawing depends on (size,
// density, range, position, steps, state, parts under the pointer, palette). Fusion fills a scroll
// bar's groove and handle with gradients, which the raster engine hands to a thread pool for every
// paint: most of a table's paint went into its scroll bar, which mostly looks the same as at the
// last paint (a refilled list starts at the top again). A bar is drawn anew into an image only
// when something it shows has changed; the pixels are the style's own: the bar's first fill
// covers all of it, so what is drawn over it lands on the same pixels as on the window.
class ScrollBarPixmaps {
public:
    using Draw = std::function<void(const QStyleOptionSlider&, QPainter&)>;

    // Draws the bar of `option`, whose rectangle is at the origin (as a scroll bar paints itself),
    // with `painter`: from the image kept for it, or by `draw` into a new one.
    void draw(const QStyleOptionSlider& option, QPainter& painter, const Draw& draw);

private:
    struct Key {
        QSize size;
        qreal dpr = 1;
        int orientation = 0;
        int state = 0;
        int subControls = 0;
        int activeSubControls = 0;
        int minimum = 0;
        int maximum = 0;
        int sliderPosition = 0;
        int sliderValue = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        int direction = 0;
        qint64 palette = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        QImage image;
    };
    static Key keyOf(const QStyleOptionSlider& option, qreal dpr);

    // Most recently drawn first; a few bars are on screen at once (a list's two, the inspector's).
    std::vector<Entry> entries_;
};

} // namespace corvane
