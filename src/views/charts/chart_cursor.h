#pragma once

#include "client/serialization/date_time.h"

#include <QObject>

#include <optional>

namespace corvane {

// The time under the pointer, shared by the charts of one tile: hovering any of them shows the marker
// and each chart's value at that step on all of them.
class ChartCursor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<DateTime>& time() const { return time_; }
    // Notifies only on a real change.
    void setTime(const std::optional<DateTime>& time);

Q_SIGNALS:
    void changed();

private:
    std::optional<DateTime> time_;
};

} // namespace corvane
