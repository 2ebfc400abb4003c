/*
 * Clears logs and saves log settings on a server, and puts temporary settings back once their time
 * is up. Pending reverts are stored in the app's preferences; lookups read the copy in
 * pendingRevertsProvider, which reloadPending() renews. The timer, a changed connection and
 * start-up all lead to checkReverts(), which has checkAll() pass each due entry to putBack().
 * Results go out through announce(). The server calls are coroutines that may outlive this object,
 * so they check a QPointer before they announce anything.
 */
#include "business/log_settings_activity.h"

#include "business/app_state.h"
#include "business/config_not_set.h"
#include "business/log_settings_reverts.h"
#include "protocol/service/endpoints/client.h"
#include "shared/process_environment.h"
#include "state/async_value.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QTimer>

namespace corvane {

namespace {

// The line break keeps the two parts apart: without it, path "/p/a" with mode "b" and path "/p/"
// with mode "ab" would give the same key.
QString keyOf(const QString& projectPath, const QString& runMode) {
    return projectPath + u'\n' + runMode;
}

} // namespace

LogSettingsActivity::LogSettingsActivity(AppState& app, QObject* parent)
    : QObject(parent)
    , app_(app)
    , clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
    , checkTimer_(new QTimer(this)) {
    reloadPending();
    checkTimer_->setInterval(kCheckIntervalMs);
    connect(checkTimer_, &QTimer::timeout, this, &LogSettingsActivity::checkReverts);
    checkTimer_->start();
    // A new connection (a refresh that rebuilt it, another project) is a good moment to try again.
    connect(&app_.projectConfigProvider, &CellBase::changed, this, &LogSettingsActivity::checkReverts);
    // Reverts that fell due while the tool was not running are done at once, not after a first wait.
    QTimer::singleShot(0, this, &LogSettingsActivity::checkReverts);
}

LogSettingsActivity::~LogSettingsActivity() = default;

std::string LogSettingsActivity::currentProjectLabel() const {
    const ProjectPtr& project = app_.projectProvider.get();
    return (project ? project->name : std::string("no project")) + " (" + app_.runModeProvider.get() + ")";
}

// The running number tells two outcomes with the same text apart.
void LogSettingsActivity::announce(Call call, bool ok, std::string text) {
    Outcome outcome;
    outcome.call = call;
    outcome.ok = ok;
    outcome.text = std::move(text);
    outcome.number = ++outcomes_;
    latestOutcomeProvider.set(std::move(outcome));
}

// Lookups go through this copy, so a write to the preferences has to be followed by a reload, or
// pendingOf() keeps answering with the old entry.
void LogSettingsActivity::reloadPending() {
    pendingRevertsProvider.set(app_.preferences().logSettingsReverts());
}

// Both path and run mode must match exactly; the path is compared as text, so another spelling of
// the same folder finds nothing.
std::optional<Preferences::LogSettingsRevert> LogSettingsActivity::pendingOf(const QString& projectPath,
                                                                             const QString& runMode) const {
    for (const Preferences::LogSettingsRevert& r : pendingRevertsProvider.get()) {
        if (r.projectPath == projectPath && r.runMode == runMode) {
            return r;
        }
    }
    return std::nullopt;
}

std::optional<Preferences::LogSettingsRevert> LogSettingsActivity::currentPendingRevert() const {
    const ProjectPtr& project = app_.projectProvider.get();
    if (!project) {
        return std::nullopt;
    }
    return pendingOf(QString::fromStdString(project->path),
                     QString::fromStdString(app_.runModeProvider.get()));
}

// Takes the connection as a shared pointer of its own, so the client stays alive through the call
// even if the app switches projects. settings is used only when call is not clearLogs.
QCoro::Task<LogSettingsActivity::Outcome>
LogSettingsActivity::run(Call call, std::shared_ptr<ConfigHandler> config,
                         std::shared_ptr<RuntimeSettings> settings) {
    // Named before the call: the project may change while it runs.
    const std::string label = currentProjectLabel();
    const QPointer<LogSettingsActivity> self(this);
    std::exception_ptr failure;
    try {
        if (!config) {
            throw ConfigNotSet();
        }
        if (call == Call::clearLogs) {
            co_await config->client().insights.clearAllLogs();
        } else {
            co_await config->client().insights.setRuntimeSettings(settings);
        }
    } catch (...) {
        // A failed call, or a missing connection, becomes an outcome with ok false instead of an
        // exception for the awaiting caller.
        failure = std::current_exception();
    }
    Outcome outcome;
    outcome.call = call;
    outcome.ok = !failure;
    if (call == Call::clearLogs) {
        outcome.text =
            failure ? "Clearing the logs failed: " + errorText(failure) : "Logs of " + label + " cleared";
    } else {
        outcome.text =
            failure ? "Saving failed: " + errorText(failure) : "Log settings of " + label + " saved";
    }
    // If this object went away during the call, the caller still gets the outcome, but nothing is
    // announced and the number is not filled in.
    if (self) {
        self->announce(call, outcome.ok, outcome.text);
        outcome.number = self->outcomes_;
        if (outcome.ok && call == Call::clearLogs) {
            Q_EMIT self->logsCleared();
        }
    }
    co_return outcome;
}

// Saves settings together with a stored revert that can undo them; without forMs the revert has no
// set duration and waits for the user. Path, name and mode are read before the call, so the revert
// belongs to the project that was current at the start even if another is opened meanwhile.
QCoro::Task<LogSettingsActivity::Outcome>
LogSettingsActivity::saveForAWhile(std::shared_ptr<ConfigHandler> config,
                                   std::shared_ptr<RuntimeSettings> edited, std::optional<qint64> forMs) {
    const std::string label = currentProjectLabel();
    const ProjectPtr project = app_.projectProvider.get();
    const QString path = project ? QString::fromStdString(project->path) : QString();
    const QString name = project ? QString::fromStdString(project->name) : QString();
    const QString mode = QString::fromStdString(app_.runModeProvider.get());
    const qint64 startedAt = now();
    // A change made on top of a temporary one comes back to what was there before the first.
    const std::optional<Preferences::LogSettingsRevert> earlier = pendingOf(path, mode);
    const QPointer<LogSettingsActivity> self(this);
    Preferences& prefs = app_.preferences();
    bool kept = false;
    // Kept before the change is sent, and in the preferences at once.
    // Named, not a temporary: g++ 12 frees temporaries handed to a co_awaited call twice.
    const std::function<void(const Preferences::LogSettingsRevert&)> keep =
        [&prefs, &kept, earlier](const Preferences::LogSettingsRevert& made) {
            Preferences::LogSettingsRevert revert = made;
            // If settings A were changed to B at 10:00 and to C at 10:20, the new entry would go
            // back to B; taking before and raisedAtMs from the earlier entry makes it go back to
            // A, raised at 10:00. The other fields come from the new change.
            if (earlier) {
                revert.before = earlier->before;
                revert.raisedAtMs = earlier->raisedAtMs;
            }
            prefs.setLogSettingsRevert(revert);
            kept = true;
        };
    std::exception_ptr failure;
    try {
        if (!config || !project) {
            throw ConfigNotSet();
        }
        co_await saveLogSettingsFor(config->client().insights, edited, path, name, mode, startedAt, forMs,
                                    keep);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without kept the preferences were never touched, so there is nothing to undo. When the
    // change may have reached the server despite the failure, the revert stays, so that the old
    // settings can still be put back.
    if (failure && kept && !saveMayHaveTakenEffect(failure)) {
        // Not saved: nothing to put back, unless an earlier temporary change is still on.
        if (earlier) {
            prefs.setLogSettingsRevert(*earlier);
        } else {
            prefs.removeLogSettingsRevert(path, mode);
        }
    }
    Outcome outcome;
    outcome.call = Call::saveForAWhile;
    outcome.ok = !failure;
    outcome.text = failure ? "Saving failed: " + errorText(failure)
                           : "Log settings of " + label + " saved" +
                                 (forMs ? " for " + spokenDuration(*forMs).toStdString()
                                        : std::string(" until you revert"));
    // Reloaded before the announcement, so that whoever reacts to the outcome already finds the
    // new pending list.
    if (self) {
        self->reloadPending();
        self->announce(outcome.call, outcome.ok, outcome.text);
        outcome.number = self->outcomes_;
    }
    co_return outcome;
}

// Reuses the open connection when path and run mode are the current ones; otherwise builds a
// separate one that lives as long as the caller holds it. There is no co_await between the switch
// of the working directory and its return, so no other event handler on this thread runs in the
// wrong folder.
std::shared_ptr<ConfigHandler> LogSettingsActivity::connectionFor(const QString& projectPath,
                                                                  const QString& runMode) {
    const ProjectPtr& project = app_.projectProvider.get();
    if (project && QString::fromStdString(project->path) == projectPath &&
        QString::fromStdString(app_.runModeProvider.get()) == runMode && app_.projectConfigProvider.get()) {
        return app_.projectConfigProvider.get();
    }
    // Another project's connection: building one makes its folder the working directory, which the
    // current project's files and source links are read against; it is given back at once.
    const QString workingDirectory = QDir::currentPath();
    std::shared_ptr<ConfigHandler> config;
    try {
        config = std::make_shared<ConfigHandler>(projectPath.toStdString(), runMode.toStdString(),
                                                 readProcessEnvironment(), app_.callTimeouts());
    } catch (...) {
        // The ConfigHandler constructor switches the folder before it loads anything, so a failed
        // build has to be undone as well.
        QDir::setCurrent(workingDirectory);
        throw;
    }
    QDir::setCurrent(workingDirectory);
    return config;
}

// Takes the revert by value because the coroutine runs on after revertNow() has returned and its
// local copy is gone.
QCoro::Task<> LogSettingsActivity::putBack(Preferences::LogSettingsRevert revert) {
    const QString key = keyOf(revert.projectPath, revert.runMode);
    // A user's revertNow() can meet a timed check for the same project; the second one ends here
    // without a request or an announcement.
    if (puttingBack_.contains(key)) {
        co_return;
    }
    puttingBack_.insert(key);
    const QPointer<LogSettingsActivity> self(this);
    std::exception_ptr failure;
    LogSettingsRevertDone done;
    try {
        const std::shared_ptr<ConfigHandler> config = connectionFor(revert.projectPath, revert.runMode);
        done = co_await putBackLogSettings(config->client().insights, revert);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return; // still in the preferences: the next start tries again
    }
    self->puttingBack_.remove(key);
    if (failure) {
        self->announce(Call::revert, false,
                       "Could not put back the logging settings of " +
                           revertProjectLabel(revert).toStdString() + ": " + errorText(failure) +
                           "; trying again at the next check");
        co_return;
    }
    // Only the revert that was put back goes: one saved anew meanwhile stays.
    const std::optional<Preferences::LogSettingsRevert> stored =
        self->pendingOf(revert.projectPath, revert.runMode);
    if (stored && stored->after == revert.after) {
        self->app_.preferences().removeLogSettingsRevert(revert.projectPath, revert.runMode);
        self->reloadPending();
    }
    self->announce(Call::revert, true, revertDoneMessage(revert, done, self->now()).toStdString());
}

QCoro::Task<> LogSettingsActivity::checkAll() {
    checking_ = true;
    const QPointer<LogSettingsActivity> self(this);
    const qint64 at = now();
    // Iterates over a copy, since putBack() reloads the provider's list while this loop is
    // suspended.
    const QList<Preferences::LogSettingsRevert> pending = pendingRevertsProvider.get();
    for (const Preferences::LogSettingsRevert& revert : pending) {
        // Entries without a due time are left for revertNow(). The time is taken once per pass, so
        // one that falls due during the pass waits for a later check.
        if (revert.revertAtMs && *revert.revertAtMs <= at) {
            co_await putBack(revert);
            if (!self) {
                co_return;
            }
        }
    }
    self->checking_ = false;
    Q_EMIT self->checked();
}

void LogSettingsActivity::checkReverts() {
    // checking_ stays set across the awaits of a pass, so a trigger that arrives meanwhile does
    // not start a second one.
    if (checking_) {
        return;
    }
    // Another process (corvane-cli, a second window) may have added or done some.
    reloadPending();
    // A QCoro task starts at once and runs on after its Task object is dropped, so the pass is not
    // cancelled here.
    checkAll();
}

void LogSettingsActivity::revertNow(const QString& projectPath, const QString& runMode) {
    if (const auto revert = pendingOf(projectPath, runMode)) {
        putBack(*revert);
    }
}

void LogSettingsActivity::extend(const QString& projectPath, const QString& runMode, qint64 byMs) {
    std::optional<Preferences::LogSettingsRevert> revert = pendingOf(projectPath, runMode);
    if (!revert) {
        return;
    }
    // Counts from the due time or from now, whichever is later: 30 minutes added to a revert due
    // in 10 gives 40 from now, and added to one that is overdue or has no due time gives 30.
    revert->revertAtMs = std::max(revert->revertAtMs.value_or(now()), now()) + byMs;
    app_.preferences().setLogSettingsRevert(*revert);
    reloadPending();
}

void LogSettingsActivity::keepForGood(const QString& projectPath, const QString& runMode) {
    const std::optional<Preferences::LogSettingsRevert> revert = pendingOf(projectPath, runMode);
    if (!revert) {
        return;
    }
    // Only the stored entry goes; nothing is sent to the server, whose current settings simply
    // stay.
    app_.preferences().removeLogSettingsRevert(projectPath, runMode);
    reloadPending();
    announce(Call::revert, true,
             "Logging settings of " + revertProjectLabel(*revert).toStdString() + " kept as they are");
}

} // namespace corvane
