#pragma once

#include <QColor>
#include <QLine>
#include <QRect>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

class QFontMetrics;

namespace corvane {

// The fixed sizes of one frame row.
struct StackTraceRowMetrics {
    int memberHeight = 0;   // one line of the code style
    int locationHeight = 0; // one line of the small code style
    int codeLineHeight = 0; // one line of source beside the frame (the small code style)
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 6;
    static constexpr int lineGap = 2;
    static constexpr int disclosureSize = 16; // the square of the expand / collapse mark
    static constexpr int excerptPadding = 4;  // above and below the source lines

    // A collapsed row: padding, the two lines and the divider line under it.
    int rowHeight() const { return 2 * verticalPadding + memberHeight + lineGap + locationHeight + 1; }
    // An expanded row also holds its source lines (or the one line saying why there are none).
    int expandedHeight(int excerptLines) const {
        return rowHeight() + std::max(1, excerptLines) * codeLineHeight + 2 * excerptPadding;
    }
};

// What one row draws, and where: computed first, then painted as it is.
struct StackTraceRowPlan {
    QRect member;
    QRect location;
    std::optional<QRect> highlight; // behind the location text while a link flashes
    QColor highlightColor;
    std::optional<QRect> disclosure; // the expand / collapse mark of a frame whose source can be shown
    std::optional<QRect> excerpt;    // the source block of an expanded row
    std::optional<QLine> divider;    // under every row but the last
};

// row: the row's rectangle in the view; locationTextWidth: the advance of the location text in its
// font; highlightLevel: 0..1; accent: the base accent colour the flash is made of; expandable: the
// row has a disclosure mark; excerptLines: the source lines shown under it (none: collapsed; an
// expanded row without lines holds one line of text).
StackTraceRowPlan planStackTraceRow(const QRect& row, const StackTraceRowMetrics& metrics,
                                    int locationTextWidth, qreal highlightLevel, bool isLast,
                                    const QColor& accent, bool expandable = false,
                                    std::optional<int> excerptLines = std::nullopt);

// One source line of an expanded row: its number right-aligned in the gutter, its text beside it.
struct ExcerptLinePlan {
    QRect number;
    QRect text;
    bool marked = false; // the frame's own line, drawn on a tinted band
    QRect band;          // the whole line across the block
};

// The lines of the source block, top to bottom; gutterWidth: the advance of the widest line number.
std::vector<ExcerptLinePlan> planExcerptLines(const QRect& excerpt, const StackTraceRowMetrics& metrics,
                                              int gutterWidth, int firstNumber, int count, int markedNumber);

// The location as it fits into width: whole when it fits; else elided in the middle, so that the
// file name and "line:column" at its end stay whole; only when even they do not fit, cut at the left.
QString elideLocation(const QString& location, const QFontMetrics& metrics, int width);

} // namespace corvane
