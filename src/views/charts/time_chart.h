#pragma once

#include "client/serialization/date_time.h"
#include "extensions/chart_math.h"
#include "views/charts/chart_cursor.h"
#include "views/charts/time_chart_geometry.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace corvane {

class TimeChartLegend;

// A titled bar chart of values over a fixed span of equal steps, with a legend, the top-of-scale
// label, UTC time labels and a hover read-out (a marker and a popup with the step's value). Given
// everything at construction; a new span or new data makes a new chart. The keyboard moves the same
// cursor the pointer does (Left, Right, PageUp, PageDown, Home, End; Esc hides it) and zooms (+
// around the cursor, - out, 0 or Backspace back to the full range); a screen reader hears the
// read-out as the chart's description.
class TimeChart : public QWidget {
    Q_OBJECT
public:
    struct Content {
        TimeChartData data;         // per step start, one value per series, bottom series first
        TimeChartSpan span;         // UTC start and end, step length in minutes
        std::vector<QColor> colors; // per series
        QString title;
        double maxValue = 1;        // the value that reaches the top of the drawing area
        double valueMultiplier = 1; // applied before a value is shown as text
        QString valueSuffix;        // appended as given
    };

    // legend is taken over as a child and placed at the top right.
    TimeChart(Content content, TimeChartLegend* legend, QWidget* parent = nullptr);
    ~TimeChart() override;

    // The text of a value: multiplied, rounded half away from zero, then the suffix.
    QString formatValue(double value) const;

    // Shares the hovered time with other charts (those of one tile); each chart has one of its own
    // until given another.
    void setSharedCursor(ChartCursor* cursor);
    ChartCursor* sharedCursor() const { return cursor_; }

    const Content& content() const { return content_; }
    QRectF drawingArea() const { return box_.area; }
    const TimeChartGeometry& chartGeometry() const { return geometry_; }
    const std::optional<TimeChartPosition>& hoveredPosition() const { return hovered_; }
    // The index of the step the cursor is on, when it is on one of this chart's steps.
    std::optional<std::size_t> cursorStep() const { return hoveredIndex_; }
    // Moves the cursor as the keys do, through the shared cursor.
    void moveCursor(TimeChartStepMove move);
    // The steps around the cursor (the middle without one) that zooming in keeps, as a drag over them
    // would choose them.
    void zoomIn();
    // The steps being dragged across, while a drag lasts.
    const std::optional<TimeChartSelection>& selection() const { return selection_; }
    // The value popup while a step with a value is hovered, else null. It is a window of its own
    // above the chart, so neither the tile nor the scroll area cuts it.
    QWidget* valuePopup() const;
    QString valuePopupText() const;

Q_SIGNALS:
    // A drag across the chart chose the steps from start (inclusive) to end (exclusive).
    void rangeSelected(corvane::DateTime start, corvane::DateTime end);
    // The keys asked for a range twice as long (-), or for the full range the zoom started from (0).
    void zoomOutRequested();
    void fullRangeRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class ValuePopup;

    void relayout();
    void restyle();
    void hoverAt(QPointF pos);
    void showStep(std::size_t index);
    void chooseSteps(const TimeChartSelection& steps);
    std::size_t stepCount() const;
    void clearHover();
    void followCursor();
    void updatePopup();
    QString describe() const;

    Content content_;
    TimeChartLegend* legend_;
    TimeChartBoxLayout box_;
    TimeChartGeometry geometry_;
    QString scaleText_;
    std::optional<TimeChartPosition> hovered_;
    std::optional<DateTime> hoveredTime_;
    std::optional<std::size_t> hoveredIndex_;
    QString readOut_; // what the cursor's step reads: the popup's text, or that it has no value
    QString summary_; // what the chart reads without a cursor: its span and latest value
    bool pointerInArea_ = false;
    std::optional<double> dragFrom_; // x in the drawing area where the left button went down
    std::optional<TimeChartSelection> selection_;
    ChartCursor* ownCursor_;
    QPointer<ChartCursor> cursor_;
    QPointer<ValuePopup> popup_;
    QPointer<QWidget> popupWindow_; // the window whose moves the popup follows

    // Made once per theme so that painting allocates nothing per step.
    std::vector<QBrush> seriesBrushes_;
    QPen topLinePen_;
    QBrush baseLineBrush_;
    QPen tickPen_;
    QPen textPen_;
    QPen labelPen_;
    QBrush markerBrush_;
    QBrush selectionBrush_;
    QPen selectionPen_;
    QFont titleFont_;
    QFont scaleFont_;
    QFont labelFont_;
};

} // namespace corvane
