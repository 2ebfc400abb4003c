#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace corvane {

// The series of a chart as colour swatches with their labels, in one row as narrow as its content.
class TimeChartLegend : public QWidget {
    Q_OBJECT
public:
    TimeChartLegend(QStringList labels, std::vector<QColor> colors, QWidget* parent = nullptr);

    const QStringList& labels() const { return labels_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList labels_;
    std::vector<QColor> colors_;
};

} // namespace corvane
