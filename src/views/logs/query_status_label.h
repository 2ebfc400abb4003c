#pragma once

#include "theme/theme.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

namespace corvane {

// What a query's status label shows and where, computed before anything is drawn.
struct QueryStatus {
    bool success = true;
    QString text; // the duration in whole milliseconds, "13 ms"
    QColor fill;  // green when the query succeeded, red when it failed
    QSize size;
    QRect symbol; // the 12 x 12 space of the check mark or the failure cross
    QRect label;  // the duration text
};

// A small green (succeeded) or red (failed) box with a white mark and the query's duration.
class QueryStatusLabel : public QWidget {
    Q_OBJECT
public:
    QueryStatusLabel(bool success, double durationSeconds, QWidget* parent = nullptr);

    // seconds x 1000 rounded to whole milliseconds, halves away from zero: 0.0125 -> "13 ms".
    static QString durationText(double seconds);
    static QueryStatus status(bool success, double durationSeconds, Appearance appearance, const QFont& font);
    // The theme's small body text in which the duration is written.
    static QFont textFont(const QFont& base);

    // The white marks, made once per painter owner and handed to paint().
    struct Marks {
        QPixmap check;
        QPixmap failure;
        static Marks make(qreal devicePixelRatio);
    };
    static void paint(QPainter& painter, const QPoint& topLeft, const QueryStatus& status, const Marks& marks,
                      const QFont& font);

    const QueryStatus& shown() const { return status_; }
    QSize sizeHint() const override { return status_.size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    bool success_;
    double duration_;
    QueryStatus status_;
    Marks marks_;
};

} // namespace corvane
