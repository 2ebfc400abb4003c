#pragma once

#include "cli/commands/cli_options.h"
#include "client/call/call_timeouts.h"
#include "shared/process_environment.h"

#include <QCoro/QCoroTask>

#include <filesystem>
#include <iosfwd>
#include <string>

namespace corvane::cli {

// Where a run reads and writes, and what it may wait for.
struct CliContext {
    std::istream& in;  // the stack trace of "trace"
    std::ostream& out; // results
    std::ostream& err; // the one failure line
    EnvironmentMap environment;
    CallTimeouts timeouts;
    // The directory the program started in: a relative --project and the source paths of "trace"
    // are taken against it, whatever a connection does to the working directory.
    std::filesystem::path startDirectory;
    // The preferences file holding the pending reverts of temporary settings changes, shared with
    // the GUI; empty for the user's own store (where the GUI keeps its preferences).
    std::string preferencesFile;
};

// Exit statuses of a run.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCouldNotConnect = 3;

// Runs one parsed command and gives the exit status: kExitSuccess, or after writing one line to err
// kExitCouldNotConnect when the server could not be reached (classifyFailure) and kExitFailure for
// every other failure. Needs a running Qt event loop (or QCoro::waitFor) for the calls.
QCoro::Task<int> runCommand(CliOptions options, CliContext& context);

// The whole program: parses the arguments (after the program name), prints the usage for --help
// and for usage errors (exit status 2), otherwise runs the command.
int runCli(const std::vector<std::string>& arguments, CliContext& context);

} // namespace corvane::cli
