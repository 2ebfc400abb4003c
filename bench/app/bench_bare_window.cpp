// The yardstick of the tool's start-up: a bare Qt Widgets window with one label, the tool's size,
// timed exactly as the tool is (CORVANE_REPORT_FIRST_FRAME).

#include "app/first_frame_report.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Corvane"));
    label.resize(1200, 800);
    corvane::FirstFrameReport::watch(&label);
    label.show();
    return QApplication::exec();
}
