/*
 * Works out where the parts of a stack trace row go, in pixels, without painting anything.
 * planStackTraceRow divides a row's rectangle, and planExcerptLines divides the source block of
 * that plan into lines. Both take their sizes from StackTraceRowMetrics, so the sums here must
 * stay in step with its rowHeight() and expandedHeight(). elideLocation stands apart and shortens
 * a location text to a given width.
 */
#include "views/exceptions/stack_trace_row_layout.h"

#include <QFontMetrics>

#include <algorithm>

namespace corvane {

StackTraceRowPlan planStackTraceRow(const QRect& row, const StackTraceRowMetrics& metrics,
                                    int locationTextWidth, qreal highlightLevel, bool isLast,
                                    const QColor& accent, bool expandable, std::optional<int> excerptLines) {
    StackTraceRowPlan plan;
    const int left = row.left() + StackTraceRowMetrics::horizontalPadding;
    const int width = std::max(0, row.width() - 2 * StackTraceRowMetrics::horizontalPadding);
    const int top = row.top() + StackTraceRowMetrics::verticalPadding;
    // The mark stands at the right end of the row, so that member and location keep their places.
    const int markSpace =
        expandable ? StackTraceRowMetrics::disclosureSize + StackTraceRowMetrics::horizontalPadding : 0;
    const int textWidth = std::max(0, width - markSpace);
    plan.member = QRect(left, top, textWidth, metrics.memberHeight);
    plan.location = QRect(left, top + metrics.memberHeight + StackTraceRowMetrics::lineGap, textWidth,
                          metrics.locationHeight);
    if (expandable) {
        const int textBlock = metrics.memberHeight + StackTraceRowMetrics::lineGap + metrics.locationHeight;
        plan.disclosure = QRect(left + width - StackTraceRowMetrics::disclosureSize,
                                top + (textBlock - StackTraceRowMetrics::disclosureSize) / 2,
                                StackTraceRowMetrics::disclosureSize, StackTraceRowMetrics::disclosureSize);
    }
    if (highlightLevel > 0.0) {
        QRect behind = plan.location;
        // The flash is as wide as the text it lies behind, but stops at the column's edge when the
        // text is elided. The clamp needs an upper bound of at least 0, which the max() on
        // textWidth ensures.
        behind.setWidth(std::clamp(locationTextWidth, 0, textWidth));
        plan.highlight = behind;
        plan.highlightColor = accent;
        plan.highlightColor.setAlphaF(static_cast<float>(0.2 * std::min<qreal>(highlightLevel, 1.0)));
    }
    // The last pixel line of the collapsed part, which rowHeight() reserves for the divider. With
    // memberHeight 16 and locationHeight 14, rowHeight() is 12 + 16 + 2 + 14 + 1 = 45, so a row at
    // top 0 has its bottom at 44.
    int bottom = row.top() + metrics.rowHeight() - 1;
    if (excerptLines) {
        const int height =
            std::max(1, *excerptLines) * metrics.codeLineHeight + 2 * StackTraceRowMetrics::excerptPadding;
        // The block starts on the line the divider would have used, and the divider moves down by
        // the block's height. Continuing the numbers above with 3 code lines of 14, the height is
        // 42 + 8 = 50 and the divider goes to 94, the last line of expandedHeight(3) = 95.
        plan.excerpt = QRect(left, bottom, width, height);
        bottom += height;
    }
    if (!isLast) {
        plan.divider = QLine(row.left(), bottom, row.right(), bottom);
    }
    return plan;
}

std::vector<ExcerptLinePlan> planExcerptLines(const QRect& excerpt, const StackTraceRowMetrics& metrics,
                                              int gutterWidth, int firstNumber, int count, int markedNumber) {
    std::vector<ExcerptLinePlan> lines;
    constexpr int gap = 12;
    const int left = excerpt.left() + StackTraceRowMetrics::excerptPadding;
    int top = excerpt.top() + StackTraceRowMetrics::excerptPadding;
    for (int i = 0; i < count; ++i) {
        ExcerptLinePlan line;
        line.number = QRect(left, top, gutterWidth, metrics.codeLineHeight);
        const int textLeft = left + gutterWidth + gap;
        // The + 1 is there because QRect::right() is the last pixel inside the rectangle, not the
        // one after it.
        line.text = QRect(textLeft, top,
                          std::max(0, excerpt.right() - StackTraceRowMetrics::excerptPadding - textLeft + 1),
                          metrics.codeLineHeight);
        line.band = QRect(excerpt.left(), top, excerpt.width(), metrics.codeLineHeight);
        // A markedNumber outside the range firstNumber to firstNumber + count - 1 leaves every
        // line unmarked.
        line.marked = firstNumber + i == markedNumber;
        lines.push_back(line);
        top += metrics.codeLineHeight;
    }
    return lines;
}

QString elideLocation(const QString& location, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(location) <= width) {
        return location;
    }
    // The tail: the file name with its line and column ("order.dart 42:7").
    const qsizetype slash = location.lastIndexOf(u'/');
    const QString tail = slash < 0 ? QString() : location.mid(slash + 1);
    const QString head = slash < 0 ? location : location.left(slash + 1);
    const int tailWidth = metrics.horizontalAdvance(tail);
    const QString ellipsis(QChar(0x2026));
    // Requires room for at least one character of the head, so the loop below stops at keep = 1 at
    // the latest. A location without a slash, or ending in one, has an empty tail and is cut at
    // the left instead.
    if (!tail.isEmpty() && tailWidth + metrics.horizontalAdvance(head.left(1) + ellipsis) <= width) {
        // Whole characters of the head, then the ellipsis, then the tail.
        qsizetype keep = head.size();
        while (keep > 0 && metrics.horizontalAdvance(head.left(keep) + ellipsis) + tailWidth > width) {
            --keep;
        }
        return head.left(keep) + ellipsis + tail;
    }
    return metrics.elidedText(location, Qt::ElideLeft, width);
}

} // namespace corvane
