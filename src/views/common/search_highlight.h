#pragma once

#include "extensions/session_search.h"
#include "theme/theme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

namespace corvane {

// Where a search's terms show in lines of text as they are drawn: the parts of each line to mark,
// in UTF-16 positions of that line. A term cut by a line break or an ellipsis is not marked.
struct SearchHighlight {
    struct Span {
        int line = 0;
        int start = 0;
        int length = 0;
        bool operator==(const Span&) const = default;
    };
    QList<Span> spans;

    bool isEmpty() const { return spans.isEmpty(); }

    static SearchHighlight of(const QStringList& lines, const SearchQuery& query);

    // The boxes to fill behind left-aligned lines drawn in `font`, one every `lineHeight` pixels
    // down from `origin` (the first line's top left).
    QList<QRectF> rects(const QStringList& lines, const QFont& font, QPointF origin, int lineHeight) const;

    // The marker behind matched text: light enough under black text in the light appearance, dark
    // enough under white text in the dark one; both keep the red of an error readable.
    static QColor color(Appearance appearance);
};

} // namespace corvane
