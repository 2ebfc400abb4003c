#pragma once

#include "protocol/service/session_log_filter.h"
#include "state/cell.h"
#include "state/computed_cell.h"

#include <QObject>

#include <memory>
#include <string>

namespace corvane {

// The user's choices in the session filter bar and the filter record they make. Lives for the whole
// run, so a choice survives leaving the sessions page and switching projects.
class SessionLogFilterState : public QObject {
    Q_OBJECT

    // Declared first: the filter below is computed from them on construction.
    Cell<std::string> endpointProvider_;
    Cell<std::string> methodProvider_;
    Cell<bool> openProvider_{false};
    Cell<bool> slowProvider_{false};
    Cell<bool> errorProvider_{false};

public:
    explicit SessionLogFilterState(QObject* parent = nullptr);

    const std::string& endpoint() const { return endpointProvider_.get(); }
    const std::string& method() const { return methodProvider_.get(); }
    bool open() const { return openProvider_.get(); }
    bool slow() const { return slowProvider_.get(); }
    bool error() const { return errorProvider_.get(); }

    // Choosing an endpoint ("" for any) also resets the method to any; both land in one new filter.
    void chooseEndpoint(std::string endpoint);
    void chooseMethod(std::string method);
    void setOpen(bool open);
    void setSlow(bool slow);
    void setError(bool error);
    // All three at once: one new filter (one fetch) however many of them change.
    void setOpenSlowError(bool open, bool slow, bool error);

    // "Slow" and "Error" have no effect while the filter asks for open sessions.
    bool slowAndErrorEnabled() const;

    // None when nothing is chosen. Every real change of a choice makes a new record (compared by
    // identity, so it fetches again even when it reads the same); setting a choice to its current
    // value changes nothing.
    ComputedCell<std::shared_ptr<SessionLogFilter>> sessionLogFilterProvider;

Q_SIGNALS:
    // One of the five choices changed.
    void choicesChanged();

private:
    void update(bool changed);
    std::shared_ptr<SessionLogFilter> computeFilter() const;
};

} // namespace corvane
