#pragma once

#include "business/preferences.h"
#include "protocol/service/runtime_settings.h"
#include "state/cell.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace corvane {

class AppState;
class ConfigHandler;

// The calls the log settings dialog starts on the server. They belong to the run, not to the
// dialog: closing the dialog lets a call go on, and its outcome is still announced here for the
// window's status bar. It also keeps the temporary changes ("Save for..."): kept in the preferences
// per project and run mode, put back when their time is up (at once when it passed while the tool
// was not running), tried again on every check while the server cannot be reached.
class LogSettingsActivity : public QObject {
    Q_OBJECT
public:
    enum class Call { save, clearLogs, saveForAWhile, revert };
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;
    // How often due reverts are looked for and failed ones tried again.
    static constexpr int kCheckIntervalMs = 15'000;

    struct Outcome {
        Call call = Call::save;
        bool ok = false;
        // "Log settings of shop_server (development) saved", "Saving failed: ...".
        std::string text;
        // Counts outcomes, so that two equal ones in a row still notify.
        std::uint64_t number = 0;
        bool operator==(const Outcome&) const = default;
    };

    // Reads the pending reverts and looks for due ones at the next turn of the event loop.
    explicit LogSettingsActivity(AppState& app, QObject* parent = nullptr);
    ~LogSettingsActivity() override;

    // Tests give a clock of their own; the system clock otherwise.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    qint64 now() const { return clock_(); }

    // The latest outcome of a call; number 0 before the first.
    Cell<Outcome> latestOutcomeProvider;

    // Saves the settings (or clears the server's logs, settings unused) through the connection, and
    // announces the outcome. Never throws: the outcome says what happened.
    QCoro::Task<Outcome> run(Call call, std::shared_ptr<ConfigHandler> config,
                             std::shared_ptr<RuntimeSettings> settings);

    // Saves the edited settings for a while (none: until reverted), after reading what the server
    // held before; the revert is kept at once.
    QCoro::Task<Outcome> saveForAWhile(std::shared_ptr<ConfigHandler> config,
                                       std::shared_ptr<RuntimeSettings> edited, std::optional<qint64> forMs);

    // Every pending revert, of every project; kept in the preferences.
    Cell<QList<Preferences::LogSettingsRevert>> pendingRevertsProvider;
    // The one of the current project and run mode.
    std::optional<Preferences::LogSettingsRevert> currentPendingRevert() const;

    // Puts back every revert whose time has come, one after another; a failed one stays.
    void checkReverts();
    // Puts the revert of this project and run mode back now.
    void revertNow(const QString& projectPath, const QString& runMode);
    void extend(const QString& projectPath, const QString& runMode, qint64 byMs);
    // Drops the revert: the change stays.
    void keepForGood(const QString& projectPath, const QString& runMode);

    // "shop_server (production)" for the current project and run mode.
    std::string currentProjectLabel() const;

Q_SIGNALS:
    // After every check, whatever it did; the countdown shown follows it.
    void checked();
    // After the server has cleared its logs, whichever view asked (also one closed meanwhile), so
    // that the sessions shown are fetched again.
    void logsCleared();

private:
    void announce(Call call, bool ok, std::string text);
    void reloadPending();
    std::optional<Preferences::LogSettingsRevert> pendingOf(const QString& projectPath,
                                                            const QString& runMode) const;
    std::shared_ptr<ConfigHandler> connectionFor(const QString& projectPath, const QString& runMode);
    QCoro::Task<> putBack(Preferences::LogSettingsRevert revert);
    QCoro::Task<> checkAll();

    AppState& app_;
    Clock clock_;
    std::uint64_t outcomes_ = 0;
    QTimer* checkTimer_;
    bool checking_ = false;
    QSet<QString> puttingBack_;
};

} // namespace corvane
