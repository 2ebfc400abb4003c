/*
 * Holds one optional time and signals when it changes.
 */
#include "views/charts/chart_cursor.h"

namespace corvane {

void ChartCursor::setTime(const std::optional<DateTime>& time) {
    if (time_ != time) {
        time_ = time;
        Q_EMIT changed();
    }
}

} // namespace corvane
