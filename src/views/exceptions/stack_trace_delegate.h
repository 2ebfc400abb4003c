#pragma once

#include "extensions/source_excerpt.h"
#include "views/exceptions/stack_trace_row_layout.h"

#include <QFont>
#include <QPen>
#include <QStyledItemDelegate>

namespace corvane {

// Draws one frame of a StackTraceModel: the member in the code style and under it the location in
// the small code style, accent-coloured and underlined for a link, muted otherwise; a frame whose
// source can be shown has a disclosure mark, and an expanded one its source lines under it. The
// current row of a focused list is outlined. Fonts and pens
// are made once per appearance (restyle), not per row.
class StackTraceModel;

class StackTraceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit StackTraceDelegate(QWidget* view);

    // Takes the fonts and colours of the view's current appearance.
    void restyle(const QWidget& view);
    const StackTraceRowMetrics& metrics() const { return metrics_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The plan of the row at rect, as paint() draws it (the disclosure mark is hit-tested with it).
    StackTraceRowPlan plan(const QRect& rect, const QModelIndex& index) const;

private:
    void paintExcerpt(QPainter* painter, const QRect& area, const SourceExcerpt& excerpt) const;

    QFont memberFont_;
    QFont locationFont_;
    QFont linkFont_;
    QPen memberPen_;
    QPen linkPen_;
    QPen mutedPen_;
    QPen dividerPen_;
    QColor accent_;
    QPen focusPen_;
    QPen underlinePen_;
    QColor excerptBackground_;
    QColor markedBand_;
    QFont codeFont_;
    StackTraceRowMetrics metrics_;
};

} // namespace corvane
