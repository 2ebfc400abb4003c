/*
 * Makes a temporary settings change on a server, undoes it later and words both for display.
 * Saving records the settings from before and after the change as text in one record. Putting back
 * parses both texts, has a plan worked out against what the server holds by then, and sends the
 * planned settings. No state is kept here: the record is the only link between the two steps, and
 * the caller supplies the current time.
 */
#include "business/log_settings_reverts.h"

#include "client/call/corvane_client_exception.h"
#include "extensions/log_settings_revert.h"
#include "protocol/service/endpoints/endpoint_insights.h"

#include <QDateTime>
#include <QStringList>

namespace corvane {

bool saveMayHaveTakenEffect(const std::exception_ptr& failure) {
    // std::rethrow_exception must not be given a null pointer, so no failure is answered first.
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const TimeoutFailure&) {
        return true;
    } catch (...) {
        return false;
    }
}

QCoro::Task<Preferences::LogSettingsRevert>
saveLogSettingsFor(EndpointInsights& insights, std::shared_ptr<RuntimeSettings> edited, QString projectPath,
                   QString projectName, QString runMode, qint64 nowMs, std::optional<qint64> forMs,
                   std::function<void(const Preferences::LogSettingsRevert&)> keep) {
    const std::shared_ptr<RuntimeSettings> before = co_await insights.getRuntimeSettings();
    Preferences::LogSettingsRevert revert;
    revert.projectPath = projectPath;
    revert.projectName = projectName;
    revert.runMode = runMode;
    revert.raisedAtMs = nowMs;
    // With nowMs 1,000,000 and forMs 900,000 the revert falls due at 1,900,000; without forMs the
    // field stays empty and no time is set.
    if (forMs) {
        revert.revertAtMs = nowMs + *forMs;
    }
    revert.before = QByteArray::fromStdString(before->toString());
    revert.after = QByteArray::fromStdString(edited->toString());
    revert.summary = QString::fromStdString(logSettingsChangeSummary(*before, *edited));
    // If keep throws, nothing has been sent. If the save below throws, the record is already kept,
    // and the caller gets the exception instead of the record.
    if (keep) {
        keep(revert);
    }
    co_await insights.setRuntimeSettings(edited);
    co_return revert;
}

// The record is taken by value because the coroutine may resume after the caller's own is gone;
// insights is a reference and must outlive the task.
QCoro::Task<LogSettingsRevertDone> putBackLogSettings(EndpointInsights& insights,
                                                      Preferences::LogSettingsRevert revert) {
    const std::shared_ptr<RuntimeSettings> before = runtimeSettingsFromText(revert.before.toStdString());
    const std::shared_ptr<RuntimeSettings> after = runtimeSettingsFromText(revert.after.toStdString());
    const std::shared_ptr<RuntimeSettings> current = co_await insights.getRuntimeSettings();
    LogSettingsRevertPlan plan = planLogSettingsRevert(*before, *after, *current);
    if (!plan.reverted.empty()) {
        co_await insights.setRuntimeSettings(plan.settings);
    }
    co_return LogSettingsRevertDone{std::move(plan.reverted), std::move(plan.leftAlone)};
}

QString revertProjectLabel(const Preferences::LogSettingsRevert& revert) {
    return revert.projectName + QStringLiteral(" (") + revert.runMode + u')';
}

QString spokenDuration(qint64 ms) {
    // Rounds to the nearest minute: 29,999 ms gives 0 and 30,000 ms gives 1. Negative spans end up
    // below 1 too.
    const qint64 minutes = (ms + 30'000) / 60'000;
    if (minutes < 1) {
        return QStringLiteral("less than a minute");
    }
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral(" min");
    }
    // 5,400,000 ms is 90 minutes, so "1 h 30 min"; 120 minutes leave no rest and give "2 h".
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    return QString::number(hours) + QStringLiteral(" h") +
           (rest ? QStringLiteral(" ") + QString::number(rest) + QStringLiteral(" min") : QString());
}

QString revertDoneMessage(const Preferences::LogSettingsRevert& revert, const LogSettingsRevertDone& done,
                          qint64 nowMs) {
    const QString at = QDateTime::fromMSecsSinceEpoch(nowMs).toString(QStringLiteral("HH:mm"));
    QString text = QStringLiteral("Logging settings of ") + revertProjectLabel(revert) +
                   QStringLiteral(" were put back at ") + at + QStringLiteral(", ") +
                   spokenDuration(nowMs - revert.raisedAtMs) + QStringLiteral(" after they were raised");
    if (!done.leftAlone.empty()) {
        QStringList names;
        for (const std::string& name : done.leftAlone) {
            names << QString::fromStdString(name);
        }
        text += QStringLiteral("; left as someone else changed them meanwhile: ") +
                names.join(QStringLiteral(", "));
    }
    return text;
}

QString revertCountdown(const Preferences::LogSettingsRevert& revert, qint64 nowMs) {
    const QString what = revert.summary.isEmpty() ? QStringLiteral("Logging changed") : revert.summary;
    if (!revert.revertAtMs) {
        return what + QStringLiteral(" · until you revert");
    }
    const qint64 left = *revert.revertAtMs - nowMs;
    // Handled before spokenDuration, which would word an overdue revert as "less than a minute".
    if (left <= 0) {
        return what + QStringLiteral(" · reverting");
    }
    return what + QStringLiteral(" · reverts in ") + spokenDuration(left);
}

} // namespace corvane
