#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace corvane {

// The few symbols the views use, drawn as vectors in one colour so that they follow the theme and
// need no icon theme on the machine.
class Icons {
public:
    enum class Kind {
        sessions,
        health,
        connectionError,
        unknownError,
        error,
        refresh,
        settings,
        slow,
        openSession,
        dropDown,
        close,
        expand,
        signOut,
        stackTrace,
        check,
        failure,
        copy,
        follow,
        search,
    };

    // A pixmap of size x size logical pixels at the given device pixel ratio.
    static QPixmap pixmap(Kind kind, const QColor& color, int size, qreal devicePixelRatio = 2.0);
    // An icon of size x size logical pixels with a pixmap for device pixel ratios 1 and 2, each
    // drawn when first asked for. With `onColor` valid the checked (On) state has that colour.
    static QIcon icon(Kind kind, const QColor& color, int size, const QColor& onColor = QColor());
};

} // namespace corvane
