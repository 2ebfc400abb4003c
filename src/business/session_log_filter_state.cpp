/*
 * Turns the filter bar's choices into one filter record and announces the change. Each setter
 * stores its choice in a cell and passes on whether the value really changed; the shared update
 * step then rebuilds the filter and emits the signal, or does nothing.
 */
#include "business/session_log_filter_state.h"

#include "extensions/session_log_filter_rule.h"

namespace corvane {

// The filter is recomputed by hand rather than on each cell's signal, so that choosing an endpoint
// (which also resets the method) makes one new filter and one fetch, not two.
SessionLogFilterState::SessionLogFilterState(QObject* parent)
    : QObject(parent)
    , sessionLogFilterProvider([this] { return computeFilter(); }, {}) {}

void SessionLogFilterState::chooseEndpoint(std::string endpoint) {
    // Both results are stored first: joining the calls with || would skip the method reset
    // whenever the endpoint changed.
    const bool endpointChanged = endpointProvider_.set(std::move(endpoint));
    const bool methodChanged = methodProvider_.set({});
    update(endpointChanged || methodChanged);
}

void SessionLogFilterState::chooseMethod(std::string method) {
    update(methodProvider_.set(std::move(method)));
}

void SessionLogFilterState::setOpen(bool open) {
    update(openProvider_.set(open));
}

void SessionLogFilterState::setSlow(bool slow) {
    update(slowProvider_.set(slow));
}

void SessionLogFilterState::setError(bool error) {
    update(errorProvider_.set(error));
}

void SessionLogFilterState::setOpenSlowError(bool open, bool slow, bool error) {
    const bool openChanged = openProvider_.set(open);
    const bool slowChanged = slowProvider_.set(slow);
    const bool errorChanged = errorProvider_.set(error);
    update(openChanged || slowChanged || errorChanged);
}

bool SessionLogFilterState::slowAndErrorEnabled() const {
    const auto& filter = sessionLogFilterProvider.get();
    // A null filter means that nothing is chosen, which leaves both enabled.
    return !(filter && filter->open);
}

void SessionLogFilterState::update(bool changed) {
    if (!changed) {
        return;
    }
    // Recomputed before the signal goes out, so that a listener reading the filter finds the new
    // record.
    sessionLogFilterProvider.recompute();
    Q_EMIT choicesChanged();
}

std::shared_ptr<SessionLogFilter> SessionLogFilterState::computeFilter() const {
    return makeSessionLogFilter(SessionLogFilterChoice{endpoint(), method(), open(), slow(), error()});
}

} // namespace corvane
