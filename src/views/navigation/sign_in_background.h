#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace corvane {

// The picture behind the sign-in panel: our own, generated once rather than shipped as a file.
class SignInBackground {
public:
    // The picture, made on first use and kept for the run (a few megabytes at most).
    static const QImage& picture();

    // Draws the picture's content into an image of this size: a diagonal gradient from deep blue to
    // violet with a few soft glows. Deterministic, so every run and every screenshot look alike.
    static QImage generate(QSize size);

    // The part of a picture of pictureSize that covers a target of targetSize when scaled to cover
    // it: the whole target is filled, the picture keeps its proportions, the excess is cut evenly
    // on both sides. Empty when either size is empty.
    static QRectF coverSource(QSizeF pictureSize, QSizeF targetSize);
};

} // namespace corvane
