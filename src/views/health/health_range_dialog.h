#pragma once

#include "client/serialization/date_time.h"

#include <QDialog>

class QDateTimeEdit;
class QLabel;
class QPushButton;

namespace corvane {

// "Custom range…": two date-time fields in UTC, the charts' own time, and Show / Cancel. Show stays
// off, with a line saying why, while the end is not after the start.
class HealthRangeDialog : public QDialog {
    Q_OBJECT
public:
    HealthRangeDialog(const DateTime& start, const DateTime& end, QWidget* parent = nullptr);

    QDateTimeEdit* startField() const { return start_; }
    QDateTimeEdit* endField() const { return end_; }
    QPushButton* showButton() const { return show_; }
    QString problem() const;

Q_SIGNALS:
    void rangeChosen(corvane::DateTime start, corvane::DateTime end);

private:
    void check();

    QDateTimeEdit* start_;
    QDateTimeEdit* end_;
    QLabel* problem_;
    QPushButton* show_;
};

} // namespace corvane
