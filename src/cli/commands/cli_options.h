#pragma once

#include "extensions/session_log_filter_rule.h"
#include "util/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::cli {

// A command line that does not follow the usage; the program answers with exit status 2.
class UsageError : public Error {
public:
    using Error::Error;
};

// What `corvane-cli [--project DIR] [--run-mode MODE] COMMAND [OPTIONS]` asks for.
struct CliOptions {
    std::string project = ".";
    std::string runMode = "development";
    std::string command; // config, sessions, failures, settings, clear-logs, endpoints, health, trace
    bool help = false;
    bool version = false;

    SessionLogFilterChoice filter;      // sessions
    bool json = false;                  // sessions, settings, health
    bool repeated = false;              // sessions: only those with a repeated query
    std::string search;                 // sessions: only those the search matches ("" for all)
    std::optional<std::int64_t> before; // sessions: only those older than this session id
    std::string range = "hour";         // health: hour, 5days or year
    std::optional<std::string> package; // trace
    bool full = false;                  // trace
    std::vector<std::string> sets;      // settings --set PATH=VALUE, in order
    std::optional<long long> forMs;     // settings --for DURATION: put back after that long
    bool revert = false;                // settings --revert

    // The arguments after the program name. Global options may also follow the command. Throws
    // UsageError naming the offending argument.
    static CliOptions parse(const std::vector<std::string>& arguments);
    static std::string usage();
};

} // namespace corvane::cli
