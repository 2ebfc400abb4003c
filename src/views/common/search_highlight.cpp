/*
 * Turns search matches into places to mark and then into boxes to paint. The search runs on the
 * UTF-8 bytes of each line, while Qt counts UTF-16 units, so of() converts each match before
 * storing it as a span. rects() later measures those spans with the drawing font; it needs the
 * same lines that of() was given.
 */
#include "views/common/search_highlight.h"

#include <QFontMetricsF>

#include <algorithm>
#include <vector>

namespace corvane {

SearchHighlight SearchHighlight::of(const QStringList& lines, const SearchQuery& query) {
    SearchHighlight out;
    // A query with no required terms marks nothing.
    if (query.required.empty()) {
        return out;
    }
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QString& text = lines[line];
        const QByteArray utf8 = text.toUtf8();
        const std::vector<TextRange> ranges =
            findMatches(std::string_view(utf8.constData(), size_t(utf8.size())), query);
        if (ranges.empty()) {
            continue;
        }
        // Byte offset of each UTF-16 position (a surrogate pair counts its 4 bytes at its first half).
        std::vector<std::size_t> bytesBefore(size_t(text.size()) + 1, 0);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            const std::size_t bytes = c < 0x80                    ? 1
                                      : c < 0x800                 ? 2
                                      : QChar::isHighSurrogate(c) ? 4
                                      : QChar::isLowSurrogate(c)  ? 0
                                                                  : 3;
            bytesBefore[size_t(i) + 1] = bytesBefore[size_t(i)] + bytes;
        }
        // Gives the first UTF-16 position whose byte offset is not below `byte`. For "é a" the
        // offsets are 0, 2, 3, 4, so a match at byte 3 starts at position 2.
        const auto position = [&bytesBefore](std::size_t byte) {
            return int(std::lower_bound(bytesBefore.begin(), bytesBefore.end(), byte) - bytesBefore.begin());
        };
        for (const TextRange& range : ranges) {
            const int start = position(range.start);
            const int end = position(range.start + range.length);
            if (end > start) {
                out.spans.append({int(line), start, end - start});
            }
        }
    }
    return out;
}

QList<QRectF> SearchHighlight::rects(const QStringList& lines, const QFont& font, QPointF origin,
                                     int lineHeight) const {
    QList<QRectF> out;
    const QFontMetricsF metrics(font);
    for (const Span& span : spans) {
        if (span.line < 0 || span.line >= lines.size()) {
            continue;
        }
        const QString& text = lines[span.line];
        const qreal left = metrics.horizontalAdvance(text.left(span.start));
        const qreal width = metrics.horizontalAdvance(text.mid(span.start, span.length));
        out.append(QRectF(origin.x() + left, origin.y() + qreal(span.line) * lineHeight, width, lineHeight));
    }
    return out;
}

QColor SearchHighlight::color(Appearance appearance) {
    return appearance == Appearance::dark ? QColor(0xFF6E5600) : QColor(0xFFFFE082);
}

} // namespace corvane
