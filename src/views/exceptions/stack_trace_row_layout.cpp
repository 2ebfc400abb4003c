/*
 * Turns one row's rectangle and text heights into the rectangles, colour and line to draw, and
 * paints nothing itself.
 */
#include "views/exceptions/stack_trace_row_layout.h"

#include <algorithm>

namespace corvane {

StackTraceRowPlan planStackTraceRow(const QRect& row, const StackTraceRowMetrics& metrics,
                                    int locationTextWidth, qreal highlightLevel, bool isLast,
                                    const QColor& accent) {
    StackTraceRowPlan plan;
    const int left = row.left() + StackTraceRowMetrics::horizontalPadding;
    // Held at 0 or more because std::clamp below needs an upper bound no smaller than its lower
    // one, even when the row is narrower than its padding.
    const int width = std::max(0, row.width() - 2 * StackTraceRowMetrics::horizontalPadding);
    const int top = row.top() + StackTraceRowMetrics::verticalPadding;
    plan.member = QRect(left, top, width, metrics.memberHeight);
    plan.location = QRect(left, top + metrics.memberHeight + StackTraceRowMetrics::lineGap, width,
                          metrics.locationHeight);
    if (highlightLevel > 0.0) {
        QRect behind = plan.location;
        behind.setWidth(std::clamp(locationTextWidth, 0, width));
        plan.highlight = behind;
        plan.highlightColor = accent;
        // The flash is at most a fifth opaque: level 0.5 gives alpha 0.1, and a level above 1
        // still gives 0.2.
        plan.highlightColor.setAlphaF(static_cast<float>(0.2 * std::min<qreal>(highlightLevel, 1.0)));
    }
    if (!isLast) {
        // The row's last pixel line: text heights of 16 and 14 make rowHeight() 45, so a row
        // starting at y 0 has its divider at y 44.
        const int y = row.top() + metrics.rowHeight() - 1;
        plan.divider = QLine(row.left(), y, row.right(), y);
    }
    return plan;
}

} // namespace corvane
