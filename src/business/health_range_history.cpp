/*
 * Keeps a list of shown ranges with an index into it, and works out wider ranges for zooming out.
 * zoomOut() and returnToPreset() only set the range cell; its changed signal then brings the new
 * value to record(), which appends it. stepTo() sets the same cell with stepping_ raised, so that
 * record() leaves the list as it is.
 */
#include "business/health_range_history.h"

#include "extensions/date_util.h"

#include <algorithm>

namespace corvane {

HealthRangeHistory::HealthRangeHistory(Cell<HealthDateRange>& range, Clock clock, QObject* parent)
    : QObject(parent)
    , range_(range)
    , clock_(std::move(clock))
    , lastPreset_(HealthDateRange::lastHour()) {
    entries_.push_back(range_.get());
    if (!range_.get().isCustom()) {
        lastPreset_ = range_.get();
    }
    connect(&range_, &CellBase::changed, this, &HealthRangeHistory::record);
}

void HealthRangeHistory::record() {
    const HealthDateRange& range = range_.get();
    if (!range.isCustom()) {
        lastPreset_ = range;
    }
    if (!stepping_) {
        // With entries A, B, C and the index at A, a new range D leaves A, D and the index at 1.
        entries_.resize(index_ + 1);
        entries_.push_back(range);
        index_ = entries_.size() - 1;
    }
    Q_EMIT changed();
}

void HealthRangeHistory::stepTo(std::size_t index) {
    if (index >= entries_.size() || index == index_) {
        return;
    }
    index_ = index;
    stepping_ = true;
    const bool set = range_.set(entries_[index_]);
    stepping_ = false;
    // The cell reported no change, so record() did not announce the moved index.
    if (!set) {
        Q_EMIT changed();
    }
}

void HealthRangeHistory::back() {
    if (canGoBack()) {
        stepTo(index_ - 1);
    }
}

void HealthRangeHistory::forward() {
    if (canGoForward()) {
        stepTo(index_ + 1);
    }
}

bool HealthRangeHistory::canZoomOut() const {
    return range_.get() != HealthDateRange::oneYear();
}

void HealthRangeHistory::zoomOut() {
    const HealthDateRange& range = range_.get();
    const std::vector<HealthDateRange>& presets = HealthDateRange::presets();
    if (!range.isCustom()) {
        const auto it = std::find(presets.begin(), presets.end(), range);
        if (it != presets.end() && it + 1 != presets.end()) {
            range_.set(*(it + 1));
        }
        return;
    }
    const std::int64_t from = range.fixedStart->microsecondsSinceEpoch();
    const std::int64_t to = range.fixedEnd->microsecondsSinceEpoch();
    const std::int64_t length = to - from;
    const std::int64_t yearUs = std::int64_t{8760} * 3'600'000'000;
    // From half a year up, doubling would reach a year or more, so the year preset takes over.
    if (2 * length >= yearUs) {
        range_.set(HealthDateRange::oneYear());
        return;
    }
    std::int64_t start = from - length / 2;
    std::int64_t end = to + length / 2;
    // Nothing lies ahead of now: a range that would reach past it ends there instead.
    const std::int64_t now = floorMinute(clock_().toUtc()).microsecondsSinceEpoch();
    // With now at 11:10, 10:00 to 11:00 widens to 9:30 to 11:30, then shifts back 20 minutes to
    // 9:10 to 11:10, still two hours long.
    if (end > now && now > start) {
        start -= end - now;
        end = now;
    }
    range_.set(HealthDateRange::custom(DateTime::fromMicrosecondsSinceEpoch(start, true),
                                       DateTime::fromMicrosecondsSinceEpoch(end, true)));
}

void HealthRangeHistory::returnToPreset() {
    if (range_.get().isCustom()) {
        range_.set(lastPreset_);
    }
}

} // namespace corvane
