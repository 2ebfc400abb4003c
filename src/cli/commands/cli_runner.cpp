/*
 * Carries one command line through to printed output and an exit status. runCli answers usage
 * errors, help and version itself and blocks on runCommand for the rest; runCommand turns whatever
 * execute throws into one line on err and a status. The trace command works on the input alone,
 * while the other commands first build a Connection from the project and run mode. Results go to
 * out, warnings and failures to err, so the output can be piped.
 */
#include "cli/commands/cli_runner.h"

#include "business/config_handler.h"
#include "business/failure_kind.h"
#include "business/health_fetch.h"
#include "business/log_settings_reverts.h"
#include "business/preferences.h"
#include "business/project_store.h"
#include "business/protocol_info_loader.h"
#include "business/session_log_fetch.h"
#include "cli/commands/cli_failures.h"
#include "cli/commands/cli_output.h"
#include "client/call/service_key_manager.h"
#include "corvane_version.h"
#include "extensions/health_date_range.h"
#include "extensions/log_settings_revert.h"
#include "extensions/repeated_queries.h"
#include "extensions/session_search.h"
#include "protocol/service/endpoints/client.h"

#include <QDateTime>

#include <filesystem>
#include <iostream>
#include <iterator>

namespace corvane::cli {
namespace {

// A failure line quotes at most this much of its message (a server's error text can be megabytes).
constexpr std::size_t kMaxMessageBytes = 2000;

// The sessions asked for (the newest first): a server that sends a million prints 100, as asked.
void keepAsked(SessionLogList& sessions) {
    // Cutting the tail keeps the newest only because the list arrives newest first. The size check
    // matters, since resize on a shorter list would add empty entries instead of leaving it alone.
    if (sessions.size() > static_cast<std::size_t>(kSessionLogEntryCount)) {
        sessions.resize(static_cast<std::size_t>(kSessionLogEntryCount));
    }
}

// The project directory as an absolute path without a trailing separator, so that "." or "shop_server/"
// read as the folder they name; a folder "shop" means shop/shop_server, as in the project manager.
std::string projectPath(const std::string& given, const std::filesystem::path& startDirectory) {
    // An absolute path replaces the start directory in the join, a relative one is appended.
    // Normalising is textual and does not look at the disk: from /work/shop, "." gives
    // "/work/shop/", which the loop cuts to "/work/shop"; the length check leaves a bare "/"
    // whole.
    std::string path = (startDirectory / given).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return serverProjectPath(path);
}

struct Connection {
    ProjectPtr project;
    std::shared_ptr<ConfigHandler> config;
};

// Reads the project and builds its connection for the run mode, as the desktop tool does.
Connection connect(const CliOptions& options, const CliContext& context) {
    Connection connection;
    try {
        connection.project = readServerProject(projectPath(options.project, context.startDirectory));
    } catch (const BrokenPubspec& failure) {
        throw Error(std::string("Failed to load project: ") + failure.what());
    }
    connection.config = std::make_shared<ConfigHandler>(connection.project->directory, options.runMode,
                                                        context.environment, context.timeouts);
    // The warning does not stop the command, and it goes to err so that JSON on out stays
    // parseable.
    if (const auto& host = connection.config->unencryptedSecretHost()) {
        context.err << ConfigHandler::unencryptedSecretWarning(terminalText(*host)) << std::endl;
    }
    return connection;
}

std::unique_ptr<Preferences> openPreferences(const CliContext& context) {
    return context.preferencesFile.empty()
               ? std::make_unique<Preferences>()
               : std::make_unique<Preferences>(QString::fromStdString(context.preferencesFile));
}

// A revert belongs to a project path and run mode together, so a change made in another mode is
// left alone. The result is a copy and stays usable after the stored entry is removed.
std::optional<Preferences::LogSettingsRevert> pendingRevert(Preferences& prefs, const QString& path,
                                                            const QString& runMode) {
    for (const Preferences::LogSettingsRevert& r : prefs.logSettingsReverts()) {
        if (r.projectPath == path && r.runMode == runMode) {
            return r;
        }
    }
    return std::nullopt;
}

// Puts the revert back and forgets it; the line says what was done.
QCoro::Task<> putBack(EndpointInsights& insights, Preferences& prefs, Preferences::LogSettingsRevert revert,
                      std::ostream& out) {
    // The server is changed first and the entry removed after it: if the call throws, the entry
    // stays and the revert can be tried again.
    const LogSettingsRevertDone done = co_await putBackLogSettings(insights, revert);
    prefs.removeLogSettingsRevert(revert.projectPath, revert.runMode);
    out << revertDoneMessage(revert, done, QDateTime::currentMSecsSinceEpoch()).toStdString() << "\n";
}

// settings, settings --set [--for], settings --revert. Only the last two open the preferences, where
// the pending reverts are kept with the GUI's; a temporary change whose time is up is put back first.
QCoro::Task<> settingsCommand(const CliOptions& options, CliContext& context, const Connection& connection) {
    EndpointInsights& insights = connection.config->client().insights;
    if (options.sets.empty() && !options.revert) {
        const std::shared_ptr<RuntimeSettings> settings = co_await insights.getRuntimeSettings();
        context.out << (options.json ? settings->toString() + "\n" : formatRuntimeSettings(*settings));
        co_return;
    }
    if (!options.revert && !options.forMs) {
        // The settings are saved as one object, so the current ones are fetched and edited. The
        // edits are all made on this local object before the single save, so one that throws
        // leaves the server unchanged.
        std::shared_ptr<RuntimeSettings> edited = co_await insights.getRuntimeSettings();
        std::string said;
        for (const std::string& set : options.sets) {
            // Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c"; the text
            // must hold one.
            const std::size_t equals = set.find('=');
            applyLogSetting(*edited, set.substr(0, equals), set.substr(equals + 1));
            said += (said.empty() ? "" : ", ") + set;
        }
        co_await insights.setRuntimeSettings(edited);
        context.out << "Saved " << said << " on " << connection.project->name << " (" << options.runMode
                    << ")\n";
        co_return;
    }
    const std::unique_ptr<Preferences> prefs = openPreferences(context);
    const QString path = QString::fromStdString(connection.project->path);
    const QString mode = QString::fromStdString(options.runMode);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::optional<Preferences::LogSettingsRevert> pending = pendingRevert(*prefs, path, mode);
    // A pending change is put back on request or once its time has come; one without revertAtMs is
    // put back here only on request. Clearing pending afterwards makes the restored settings the
    // starting point of a new change.
    if (pending && (options.revert || (pending->revertAtMs && *pending->revertAtMs <= now))) {
        co_await putBack(insights, *prefs, *pending, context.out);
        pending.reset();
    } else if (options.revert) {
        throw Error("No temporary log settings change of " + connection.project->name + " (" +
                    options.runMode + ") to put back");
    }
    if (options.revert) {
        co_return;
    }
    // Read after a possible put-back, so the edits start from the restored values, not from the
    // expired ones.
    std::shared_ptr<RuntimeSettings> edited = co_await insights.getRuntimeSettings();
    std::string said;
    for (const std::string& set : options.sets) {
        const std::size_t equals = set.find('=');
        applyLogSetting(*edited, set.substr(0, equals), set.substr(equals + 1));
        said += (said.empty() ? "" : ", ") + set;
    }
    const std::string label = connection.project->name + " (" + options.runMode + ")";
    Preferences* store = prefs.get();
    // On top of a temporary change still on: back to what was there before the first.
    const std::function<void(const Preferences::LogSettingsRevert&)> keep =
        [store, pending](const Preferences::LogSettingsRevert& made) {
            // The new end time is taken over, but the earlier values and start time are kept. If a
            // level goes from 1 to 2 and then, still pending, to 3, the revert leads to 1; without
            // this it would stop at 2.
            Preferences::LogSettingsRevert revert = made;
            if (pending) {
                revert.before = pending->before;
                revert.raisedAtMs = pending->raisedAtMs;
            }
            store->setLogSettingsRevert(revert);
        };
    const QString name = QString::fromStdString(connection.project->name);
    // Set at this point: a call without a duration or with a revert has returned above.
    const std::optional<qint64> forMs = *options.forMs;
    try {
        co_await saveLogSettingsFor(insights, edited, path, name, mode, now, forMs, keep);
    } catch (...) {
        // Not saved: nothing new to put back (unless the save may have taken effect after all).
        if (!saveMayHaveTakenEffect(std::current_exception())) {
            // The callback may already have stored the new revert, so a save known to have failed
            // restores the earlier entry or removes the new one. When the outcome is uncertain the
            // entry stays, as the server may hold the new settings and still need putting back.
            if (pending) {
                store->setLogSettingsRevert(*pending);
            } else {
                store->removeLogSettingsRevert(path, mode);
            }
        }
        throw;
    }
    context.out << "Saved " << said << " on " << label << " for " << spokenDuration(*forMs).toStdString()
                << "\n";
}

const HealthDateRange& rangeNamed(const std::string& name) {
    if (name == "5days") {
        return HealthDateRange::lastFiveDays();
    }
    if (name == "year") {
        return HealthDateRange::oneYear();
    }
    return HealthDateRange::lastHour();
}

QCoro::Task<> execute(const CliOptions& options, CliContext& context) {
    // Handled before connect, so a trace can be formatted without a project or a server. The input
    // is read to its end first.
    if (options.command == "trace") {
        const std::string text(std::istreambuf_iterator<char>(context.in), {});
        context.out << formatTrace(text, options.package, options.full, context.startDirectory.string());
        co_return;
    }

    const Connection connection = connect(options, context);
    EndpointInsights& insights = connection.config->client().insights;
    if (options.command == "config") {
        // Nothing is awaited in this branch: it shows what the connection was built with, and of
        // the secret just whether there is one.
        context.out << "project: " << terminalText(connection.project->name) << "\n"
                    << "run mode: " << options.runMode << "\n"
                    << "insights: " << terminalText(connection.config->client().host()) << "\n"
                    << "service secret: "
                    << (connection.config->serviceKeyManager()->hasServiceSecret() ? "set" : "not set")
                    << "\n";
    } else if (options.command == "sessions") {
        std::shared_ptr<SessionLogFilter> filter = makeSessionLogFilter(options.filter);
        if (options.before) {
            filter = olderThan(filter, *options.before);
        }
        SessionLogList sessions = co_await fetchSessionLog(connection.config, filter);
        // The cut comes before the local filters, so the repeated-query filter and the search pick
        // from the newest 100 and may print fewer, even none.
        keepAsked(sessions);
        if (options.repeated) {
            std::erase_if(sessions, [](const std::shared_ptr<SessionLogInfo>& session) {
                return !session || !hasRepeatedQuery(*session);
            });
        }
        if (const SearchQuery query = parseSearchQuery(options.search); !query.empty()) {
            // The matches are positions in this list, so they are collected in a second list and
            // sessions is replaced only when the loop is done. An empty query skips this and keeps
            // the list as it is.
            const SessionSearchIndex index(sessions);
            SessionLogList found;
            for (std::size_t i : matchingSessions(index, query)) {
                found.push_back(sessions[i]);
            }
            sessions = std::move(found);
        }
        context.out << (options.json ? formatSessionsJson(sessions) : formatSessionTable(sessions));
    } else if (options.command == "failures") {
        SessionLogList sessions = co_await fetchSessionLog(connection.config, nullptr);
        keepAsked(sessions);
        const std::vector<FailureGroup> groups = groupFailures(sessions, connection.project->name);
        context.out << (options.json ? formatFailureGroupsJson(groups, sessions)
                                     : formatFailureGroups(groups, sessions));
    } else if (options.command == "settings") {
        co_await settingsCommand(options, context, connection);
    } else if (options.command == "clear-logs") {
        co_await insights.clearAllLogs();
        context.out << "Cleared all logs\n";
    } else if (options.command == "endpoints") {
        const ProtocolInfo catalogue = co_await loadProtocolInfo(connection.config);
        context.out << formatEndpoints(catalogue);
    } else if (options.command == "health") {
        const HealthDateRange range = rangeNamed(options.range);
        const DateTime now = DateTime::now();
        const std::shared_ptr<const HealthData> data =
            co_await fetchHealthData(connection.config, range, now);
        context.out << (options.json ? formatHealthJson(*data) : formatHealthText(*data));
    }
}

} // namespace

// The options are taken by value because a coroutine may outlive its caller's temporaries; the
// context is a reference and must live until the task ends.
QCoro::Task<int> runCommand(CliOptions options, CliContext& context) {
    std::exception_ptr error;
    try {
        co_await execute(options, context);
        context.out.flush();
        co_return kExitSuccess;
    } catch (...) {
        // Anything thrown, not only std::exception: an escaped one would leave the caller's
        // waitFor without an answer.
        error = std::current_exception();
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        // Every failure text of the layers below is free of secrets: they never put one in a message.
        // It may quote the server or a project file, so it is escaped, and stays one line.
        context.err << boundedTerminalText(failure.what(), kMaxMessageBytes) << std::endl;
    } catch (...) {
        context.err << "Unknown failure" << std::endl;
    }
    // A failed connection gives 3 and any other failure 1, so scripts can tell an unreachable
    // server from a refused request.
    co_return classifyFailure(error) == FailureKind::couldNotConnect ? kExitCouldNotConnect : kExitFailure;
}

int runCli(const std::vector<std::string>& arguments, CliContext& context) {
    CliOptions options;
    try {
        options = CliOptions::parse(arguments);
    } catch (const UsageError& error) {
        context.err << "corvane-cli: " << error.what() << "\n\n" << CliOptions::usage();
        return kExitUsage;
    }
    if (options.help) {
        context.out << CliOptions::usage();
        return kExitSuccess;
    }
    if (options.version) {
        context.out << "corvane-cli " << kVersion << "\n";
        return kExitSuccess;
    }
    // Runs an event loop until the task is done, so context outlives the coroutine that refers to
    // it. The application object must exist by now.
    return QCoro::waitFor(runCommand(std::move(options), context));
}

} // namespace corvane::cli
