/*
 * Checks a command line from left to right in one pass and fills CliOptions, throwing UsageError
 * at the first argument that does not fit. Each argument is taken as help or version, as the
 * single command word, or as an option; an option is split from its value, checked against the
 * command seen so far, and only then stored. Because of that check a command's own options have to
 * come after it, while --project and --run-mode may stand anywhere. Rules between options, and the
 * missing command, are checked after the loop, when the order no longer matters.
 */
#include "cli/commands/cli_options.h"

#include "extensions/session_search.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace corvane::cli {
namespace {

// A new command needs its name here, its options in accepts and, for those that carry a value, in
// takesValue as well.
constexpr std::array commands{"config",     "sessions",  "failures", "settings",
                              "clear-logs", "endpoints", "health",   "trace"};
constexpr std::array runModes{"development", "staging", "production"};
constexpr std::array ranges{"hour", "5days", "year"};

template <std::size_t N> bool oneOf(const std::string& value, const std::array<const char*, N>& choices) {
    return std::any_of(choices.begin(), choices.end(), [&](const char* choice) { return value == choice; });
}

// Which command accepts which option; global options are accepted everywhere.
bool accepts(const std::string& command, std::string_view option) {
    if (option == "--json") {
        return command == "sessions" || command == "failures" || command == "settings" || command == "health";
    }
    if (option == "--endpoint" || option == "--method" || option == "--open" || option == "--slow" ||
        option == "--error" || option == "--repeated" || option == "--search" || option == "--before") {
        return command == "sessions";
    }
    if (option == "--range") {
        return command == "health";
    }
    if (option == "--package" || option == "--full") {
        return command == "trace";
    }
    if (option == "--set" || option == "--for" || option == "--revert") {
        return command == "settings";
    }
    // Reached for unknown names and for --project and --run-mode, which parse lets through without
    // asking here.
    return false;
}

// Options absent from this list are switches: parse refuses a value given to them with an equals
// sign.
bool takesValue(std::string_view option) {
    return option == "--project" || option == "--run-mode" || option == "--endpoint" ||
           option == "--method" || option == "--range" || option == "--package" || option == "--search" ||
           option == "--before" || option == "--set" || option == "--for";
}

// "90s", "15m", "1h", "2h30m": a positive whole number of seconds, minutes or hours, or several.
std::optional<long long> parseDurationMs(const std::string& text) {
    // Sums the parts in milliseconds: 2h30m gives 2 * 3600000 + 30 * 60000 = 9000000. Units may
    // come in any order and may repeat.
    long long total = 0;
    std::size_t i = 0;
    if (text.empty()) {
        return std::nullopt;
    }
    while (i < text.size()) {
        long long number = 0;
        const std::size_t start = i;
        // At most six digits are read per number; a seventh is then taken as the unit, has no
        // scale and makes the text invalid. This keeps each product far below the limit of long
        // long.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 6) {
            number = number * 10 + (text[i] - '0');
            ++i;
        }
        // Either no digit stood where a number must start, as in h or -5m, or the text ended
        // without a unit, as in 90.
        if (i == start || i == text.size()) {
            return std::nullopt;
        }
        const char unit = text[i++];
        const long long scale = unit == 's' ? 1'000 : unit == 'm' ? 60'000 : unit == 'h' ? 3'600'000 : 0;
        if (scale == 0) {
            return std::nullopt;
        }
        total += number * scale;
    }
    // A zero part is accepted as long as the sum is above zero: 1h0m passes, 0s does not.
    return total > 0 ? std::optional<long long>(total) : std::nullopt;
}

} // namespace

// When an option is repeated the later value replaces the earlier one, except that every --set is
// kept in order. Whether a value is present is settled before the branches that store it, so they
// can dereference it directly.
CliOptions CliOptions::parse(const std::vector<std::string>& arguments) {
    CliOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::optional<std::string> value;
        // Help and version do not end the loop, so a mistake later on the line still throws.
        if (option == "-h" || option == "--help") {
            options.help = true;
            continue;
        }
        if (option == "--version") {
            options.version = true;
            continue;
        }
        // Catches single-dash options. A lone dash or an empty argument goes on and is treated as
        // a command word below.
        if (option.size() > 1 && option[0] == '-' && option[1] != '-') {
            throw UsageError("Unknown option: " + option);
        }
        if (option.size() < 2 || option.compare(0, 2, "--") != 0) {
            if (!options.command.empty()) {
                throw UsageError("Unexpected argument: " + option);
            }
            if (!oneOf(option, commands)) {
                throw UsageError("Unknown command: " + option);
            }
            options.command = option;
            continue;
        }
        // Splits at the first equals sign only, so --set=global.logLevel=debug gives the option
        // --set and the value global.logLevel=debug. The value is copied out before resize cuts it
        // off.
        if (const auto equals = option.find('='); equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        const bool global = option == "--project" || option == "--run-mode";
        if (!global) {
            // These four commands together cover every option accepts knows; failures adds
            // nothing, as its --json also belongs to sessions. An option that only some other
            // command takes would need that command added here, or it would be reported as
            // unknown. Testing this first lets a misspelling be named as such rather than as
            // misplaced.
            const bool known = accepts("sessions", option) || accepts("health", option) ||
                               accepts("trace", option) || accepts("settings", option);
            if (!known) {
                throw UsageError("Unknown option: " + option);
            }
            if (options.command.empty()) {
                throw UsageError("Option " + option + " must follow its command");
            }
            if (!accepts(options.command, option)) {
                throw UsageError("Option " + option + " does not apply to " + options.command);
            }
        }
        if (takesValue(option)) {
            // Without an equals sign the next argument is taken whatever it looks like, so
            // --search -word works, and --project --help reads --help as the directory. The
            // increment keeps the loop from reading it again.
            if (!value) {
                if (i + 1 >= arguments.size()) {
                    throw UsageError("Option " + option + " needs a value");
                }
                value = arguments[++i];
            }
        } else if (value) {
            throw UsageError("Option " + option + " takes no value");
        }

        if (option == "--project") {
            if (value->empty()) {
                throw UsageError("Option --project needs a directory");
            }
            options.project = *value;
        } else if (option == "--run-mode") {
            if (!oneOf(*value, runModes)) {
                throw UsageError("Unknown run mode: " + *value + " (development, staging or production)");
            }
            options.runMode = *value;
        } else if (option == "--endpoint") {
            options.filter.endpoint = *value;
        } else if (option == "--method") {
            options.filter.method = *value;
        } else if (option == "--open") {
            options.filter.open = true;
        } else if (option == "--slow") {
            options.filter.slow = true;
        } else if (option == "--error") {
            options.filter.error = true;
        } else if (option == "--repeated") {
            options.repeated = true;
        } else if (option == "--search") {
            // A field term the page would leave out is a mistake on the command line: say so.
            if (const SearchQuery query = parseSearchQuery(*value); !query.problems.empty()) {
                throw UsageError("--search: " + query.problems.front());
            }
            // The raw text is kept; the query parsed above serves only for the check.
            options.search = *value;
        } else if (option == "--before") {
            std::int64_t id = 0;
            // The whole value has to be one number: from_chars stops at the first character it
            // cannot use, so 12x leaves read.ptr before end, an empty value or one beyond 64 bits
            // sets read.ec, and 0 or -3 fails the lower bound.
            const char* end = value->data() + value->size();
            const auto read = std::from_chars(value->data(), end, id);
            if (read.ec != std::errc() || read.ptr != end || id < 1) {
                throw UsageError("Option --before needs a session id: " + *value);
            }
            options.before = id;
        } else if (option == "--json") {
            options.json = true;
        } else if (option == "--range") {
            if (!oneOf(*value, ranges)) {
                throw UsageError("Unknown range: " + *value + " (hour, 5days or year)");
            }
            options.range = *value;
        } else if (option == "--package") {
            options.package = *value;
        } else if (option == "--full") {
            options.full = true;
        } else if (option == "--set") {
            // The search for the equals sign runs first, so front is not called on an empty value.
            // PATH must not be empty, but VALUE may be: global.logLevel= passes here.
            if (value->find('=') == std::string::npos || value->front() == '=') {
                throw UsageError("--set takes PATH=VALUE (global.logLevel=debug), not " + *value);
            }
            options.sets.push_back(*value);
        } else if (option == "--for") {
            // A null forMs means that no duration was asked for, so an invalid one has to throw
            // before it can be mistaken for an absent --for.
            options.forMs = parseDurationMs(*value);
            if (!options.forMs) {
                throw UsageError("--for takes a duration such as 15m, 1h or 4h, not " + *value);
            }
        } else if (option == "--revert") {
            options.revert = true;
        }
    }
    // Checked after the loop so that --for may come before its --set.
    if (options.forMs && options.sets.empty()) {
        throw UsageError("--for applies to --set");
    }
    // There is no need to test --for: the check above ties it to --set, and --set already rules
    // out --revert.
    if (options.revert && (!options.sets.empty() || options.json)) {
        throw UsageError("--revert stands alone");
    }
    if (options.command.empty() && !options.help && !options.version) {
        throw UsageError("No command given");
    }
    return options;
}

// The commands, run modes, ranges and options in this text are written out by hand and do not
// follow the tables and checks above, so a change there needs the same change here.
std::string CliOptions::usage() {
    return "Usage: corvane-cli [--project DIR] [--run-mode MODE] COMMAND [OPTIONS]\n"
           "  --project DIR     a server project directory, read as the GUI reads one (default: the current\n"
           "                    directory)\n"
           "  --run-mode MODE   development (default), staging or production\n"
           "  --version         print the version and exit\n"
           "\n"
           "Commands:\n"
           "  config                      check that the project's connection builds; prints the project,\n"
           "                              run mode, insights address and whether a service secret is set\n"
           "  sessions [--endpoint E] [--method M] [--open] [--slow] [--error] [--repeated]\n"
           "           [--search TEXT] [--before ID] [--json]\n"
           "                              the latest 100 sessions passing the filter, as a table or as the\n"
           "                              JSON of the answer (one line); --before ID asks for the 100\n"
           "                              before session ID instead; --repeated keeps those of them\n"
           "                              that ran one query shape 5 or more times; --search keeps those\n"
           "                              matching TEXT as the sessions page's search does: every word or\n"
           "                              \"quoted phrase\" (any case; -word excludes) in the session's,\n"
           "                              entries' and messages' texts and errors; a bare number is a\n"
           "                              session id; field terms endpoint:E method:M server:S user:N\n"
           "                              id:N duration>S duration<S queries>N queries<N is:failed\n"
           "                              is:slow is:open has:repeated (-term excludes)\n"
           "  failures [--json]           the latest 100 sessions' failures grouped by kind, first line\n"
           "                              (numbers and ids masked) and innermost frame of the project's\n"
           "                              package: count, first and last seen, endpoints and methods,\n"
           "                              session ids; a session failed through a stream message or a\n"
           "                              query counts under that entry's error\n"
           "  settings [--json]           the server's runtime log settings\n"
           "  settings --set PATH=VALUE [--set ...] [--for DURATION]\n"
           "                              change settings (global.logLevel=debug, "
           "order.logAllSessions=true,\n"
           "                              product.search.slowQueryDuration=0.5); with --for (15m, 1h, 4h)\n"
           "                              they are put back after that long by the GUI (at its next start\n"
           "                              when it is not running), or by the next --for or --revert\n"
           "  settings --revert           put back the project's temporary change now, leaving fields that\n"
           "                              someone else changed since\n"
           "  clear-logs                  delete every stored session log\n"
           "  endpoints                   the endpoints and their methods\n"
           "  health [--range hour|5days|year] [--json]\n"
           "                              the servers' health over the span (default hour)\n"
           "  trace [--package NAME] [--full]\n"
           "                              read a stack trace on standard input and print its frames,\n"
           "                              simplified unless --full; with --package, the editor target of\n"
           "                              each frame of that project\n"
           "\n"
           "Exit status: 0 on success; 1 on a failure (one line on standard error); 2 on a usage error;\n"
           "3 when the server could not be reached (refused or timed-out connection, or an HTTP status\n"
           "without an exception record), with one line naming the address or the status.\n";
}

} // namespace corvane::cli
