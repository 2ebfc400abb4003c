/*
 * Takes a widget off the screen and out of its layout now, and deletes it later.
 */
#include "views/common/retire_widget.h"

#include <QLayout>
#include <QWidget>

namespace corvane {

void retireWidget(QWidget* widget, QLayout* layout) {
    if (!widget) {
        return;
    }
    widget->hide();
    if (layout) {
        layout->removeWidget(widget);
    }
    widget->deleteLater();
}

} // namespace corvane
