#pragma once

#include "client/serialization/date_time.h"
#include "extensions/health_date_range.h"
#include "state/cell.h"

#include <QObject>

#include <functional>
#include <vector>

namespace corvane {

// The ranges the health page has shown, to step Back and Forward through, and the ways out of a
// zoomed range: Zoom out and the return to the last preset. Every change of the range cell that is
// not a step through the list is a new entry, dropping the ones ahead of it, as a browser does.
class HealthRangeHistory : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<DateTime()>;

    HealthRangeHistory(Cell<HealthDateRange>& range, Clock clock, QObject* parent = nullptr);

    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < entries_.size(); }
    // Zooming out stops at a year.
    bool canZoomOut() const;
    void back();
    void forward();
    // A custom range twice as long around the same middle, kept before now; a preset widens to the
    // next preset.
    void zoomOut();
    // Back to the preset shown last (the last hour when none was): what Esc does in a zoomed range.
    void returnToPreset();

    const std::vector<HealthDateRange>& entries() const { return entries_; }
    std::size_t index() const { return index_; }

Q_SIGNALS:
    void changed();

private:
    void record();
    void stepTo(std::size_t index);

    Cell<HealthDateRange>& range_;
    Clock clock_;
    std::vector<HealthDateRange> entries_;
    std::size_t index_ = 0;
    HealthDateRange lastPreset_;
    bool stepping_ = false;
};

} // namespace corvane
