#pragma once

#include "views/exceptions/stack_trace_row_layout.h"

#include <QFont>
#include <QPen>
#include <QStyledItemDelegate>

namespace corvane {

// Draws one frame of a StackTraceModel: the member in the code style and under it the location in
// the small code style, accent-coloured and underlined for a link, muted otherwise. Fonts and pens
// are made once per appearance (restyle), not per row.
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

private:
    QFont memberFont_;
    QFont locationFont_;
    QFont linkFont_;
    QPen memberPen_;
    QPen linkPen_;
    QPen mutedPen_;
    QPen dividerPen_;
    QColor accent_;
    StackTraceRowMetrics metrics_;
};

} // namespace corvane
