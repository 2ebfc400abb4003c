#pragma once

#include "business/preferences.h"
#include "protocol/service/runtime_settings.h"

#include <QCoroTask>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class EndpointInsights;

// Temporary log settings changes, shared by the window and corvane-cli: saving for a while keeps
// what the server held before, and putting back changes only what that save changed.

// Reads the server's settings (the state to come back to), hands the revert record to `keep` and only
// then saves `edited`: a process killed after the save has its revert on record. Returns the record.
QCoro::Task<Preferences::LogSettingsRevert>
saveLogSettingsFor(EndpointInsights& insights, std::shared_ptr<RuntimeSettings> edited, QString projectPath,
                   QString projectName, QString runMode, qint64 nowMs, std::optional<qint64> forMs,
                   std::function<void(const Preferences::LogSettingsRevert&)> keep);

// Whether a failed save may still have taken effect: the request went out and no answer came in
// time. Its revert is kept then, or a change that did take effect would never be put back; one that
// did not is found back already when its time comes.
bool saveMayHaveTakenEffect(const std::exception_ptr& failure);

struct LogSettingsRevertDone {
    std::vector<std::string> reverted;
    std::vector<std::string> leftAlone; // changed on the server by someone else meanwhile
};

// Reads the server's settings now and saves them with this revert's change put back (nothing is
// sent when nothing is left to put back). Throws what the calls throw, and FormatError for a stored
// record that cannot be read.
QCoro::Task<LogSettingsRevertDone> putBackLogSettings(EndpointInsights& insights,
                                                      Preferences::LogSettingsRevert revert);

// "shop_server (production)"
QString revertProjectLabel(const Preferences::LogSettingsRevert& revert);
// "2 h", "15 min", "1 h 30 min", "less than a minute"
QString spokenDuration(qint64 ms);
// "Logging settings of shop_server (production) were put back at 14:05, 2 h after they were raised"
// and, when fields were left alone, which ones.
QString revertDoneMessage(const Preferences::LogSettingsRevert& revert, const LogSettingsRevertDone& done,
                          qint64 nowMs);
// "Debug logging on order · reverts in 42 min", "... · until you revert", "... · reverting".
QString revertCountdown(const Preferences::LogSettingsRevert& revert, qint64 nowMs);

} // namespace corvane
