#pragma once

#include "cli/commands/cli_options.h"
#include "client/call/call_timeouts.h"
#include "shared/process_environment.h"

#include <QCoro/QCoroTask>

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
};

// Runs one parsed command and gives the exit status: 0 on success, 1 on a failure after writing one
// line to err. Needs a running Qt event loop (or QCoro::waitFor) for the calls.
QCoro::Task<int> runCommand(CliOptions options, CliContext& context);

// The whole program: parses the arguments (after the program name), prints the usage for --help
// and for usage errors (exit status 2), otherwise runs the command.
int runCli(const std::vector<std::string>& arguments, CliContext& context);

} // namespace corvane::cli
