#pragma once

#include <QColor>
#include <QLine>
#include <QRect>

#include <optional>

namespace corvane {

// The fixed sizes of one frame row.
struct StackTraceRowMetrics {
    int memberHeight = 0;   // one line of the code style
    int locationHeight = 0; // one line of the small code style
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 6;
    static constexpr int lineGap = 2;

    // Every row has this height: padding, the two lines and the divider line under it.
    int rowHeight() const { return 2 * verticalPadding + memberHeight + lineGap + locationHeight + 1; }
};

// What one row draws, and where: computed first, then painted as it is.
struct StackTraceRowPlan {
    QRect member;
    QRect location;
    std::optional<QRect> highlight; // behind the location text while a link flashes
    QColor highlightColor;
    std::optional<QLine> divider; // under every row but the last
};

// row: the row's rectangle in the view; locationTextWidth: the advance of the location text in its
// font; highlightLevel: 0..1; accent: the base accent colour the flash is made of.
StackTraceRowPlan planStackTraceRow(const QRect& row, const StackTraceRowMetrics& metrics,
                                    int locationTextWidth, qreal highlightLevel, bool isLast,
                                    const QColor& accent);

} // namespace corvane
