/*
 * Turns the command line into a ServerOptions value, starting from the defaults and overwriting a
 * field for each option found. Numbers, seconds and the secret pass through helpers that either
 * return a usable value or throw an ArgumentError, so parsing stops at the first bad option.
 * Conflicts between options are checked once all arguments have been read. The help text is fixed
 * and separate from the parsing.
 */
#include "sample_server/core/server_options.h"

#include "util/errors.h"

#include <charconv>
#include <string_view>

namespace corvane::sample {

namespace {

// Parses the whole text as a T within [low, high], both ends included. The option name is used
// only for the error message.
template <class T> T parseNumber(const std::string& option, const std::string& text, T low, T high) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Requiring at == end refuses trailing text: "80a" parses as 80 but stops at the "a". A number
    // too large for T sets error, while 70000 for a port fits an int and fails the range test
    // instead. from_chars skips no spaces and takes no leading plus, so " 80" and "+80" are
    // refused too.
    if (text.empty() || error != std::errc() || at != end || value < low || value > high) {
        throw ArgumentError("Invalid value for " + option + ": \"" + text +
                            "\" (expected a whole number from " + std::to_string(low) + " to " +
                            std::to_string(high) + ")");
    }
    return value;
}

// Control characters would break the password file's quoting and have no place in a secret.
std::string checkedSecret(const std::string& text) {
    if (text.empty()) {
        throw ArgumentError("The service secret must not be empty");
    }
    for (const char c : text) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
        // negative there and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            throw ArgumentError("The service secret must not contain control characters");
        }
    }
    return text;
}

// Seconds with an optional fraction ("5", "0.25"), at least 0.05 and at most a day.
std::int64_t parseSeconds(const std::string& option, const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // The fixed format leaves exponents unread, so "1e3" stops at the "e" and is refused below as
    // trailing text.
    const auto [at, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The range test is written as a negation so that "nan", which from_chars can parse, is
    // refused: each comparison with NaN is false.
    if (text.empty() || error != std::errc() || at != end || !(value >= 0.05 && value <= 86'400)) {
        throw ArgumentError("Invalid value for " + option + ": \"" + text +
                            "\" (expected seconds from 0.05 to 86400)");
    }
    // Converts to microseconds, adding a half so that the truncating cast rounds to nearest: 0.25
    // gives 250000.5 and then 250000. The upper limit of a day is 86400000000, more than 32 bits
    // hold.
    return static_cast<std::int64_t>(value * 1e6 + 0.5);
}

} // namespace

ServerOptions ServerOptions::parse(const std::vector<std::string>& arguments) {
    ServerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first "=", so "--service-secret=a=b" keeps "a=b" as its value. The value
        // has to be copied out before the name is cut short.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        // Takes the inline value if there is one, even an empty one, so "--port=" fails as an
        // invalid number and does not use up the next argument. Otherwise it advances i past the
        // argument it returns, so a branch may call it only once.
        const auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw ArgumentError("Missing value for " + name);
            }
            return arguments[++i];
        };
        const auto noValue = [&] {
            if (inlineValue) {
                throw ArgumentError(name + " takes no value");
            }
        };
        if (name == "--port") {
            options.port = parseNumber<int>(name, value(), 0, 65535);
        } else if (name == "--host") {
            options.host = value();
            if (options.host.empty()) {
                throw ArgumentError("The host must not be empty");
            }
        } else if (name == "--service-secret") {
            options.serviceSecret = checkedSecret(value());
        } else if (name == "--write-project") {
            options.projectDirectory = value();
            if (options.projectDirectory->empty()) {
                throw ArgumentError("The project directory must not be empty");
            }
        } else if (name == "--seed") {
            // The range spans the whole type, so overflow is caught by from_chars itself; a minus
            // sign is refused because T is unsigned.
            options.seed = parseNumber<std::uint64_t>(name, value(), 0, UINT64_MAX);
        } else if (name == "--delay-ms") {
            options.delayMs = parseNumber<int>(name, value(), 0, 600'000);
        } else if (name == "--hold-first-settings-answer-ms") {
            options.holdFirstSettingsAnswerMs = parseNumber<int>(name, value(), 0, 600'000);
        } else if (name == "--fail-status") {
            options.failStatus = parseNumber<int>(name, value(), 100, 599);
        } else if (name == "--add-session-every") {
            options.addSessionEveryUs = parseSeconds(name, value());
        } else if (name == "--garbage") {
            noValue();
            options.garbage = true;
        } else if (name == "--help" || name == "-h") {
            noValue();
            // Parsing goes on after this, so a bad option later on the line still throws.
            options.help = true;
        } else {
            throw ArgumentError("Unknown option: " + name);
        }
    }
    // Checked after the loop so that the order of the two options makes no difference. Both
    // replace the answer to every insights call, with different statuses.
    if (options.failStatus && options.garbage) {
        throw ArgumentError("--fail-status and --garbage cannot be combined");
    }
    return options;
}

// The defaults quoted here are plain text; keep them in step with the initialisers in
// ServerOptions.
std::string ServerOptions::usage() {
    return "Usage: corvane-sample-server [options]\n"
           "A stand-in server for the tool's tests and demo: the insights endpoint with a generated\n"
           "data set, and the account service endpoints. The first line printed is the port.\n"
           "\n"
           "  --port N               port to listen on; 0 picks a free one (default 0)\n"
           "  --host H               address to listen on (default 127.0.0.1)\n"
           "  --service-secret S     the insights service secret (default: random, written only\n"
           "                         into the demo project's passwords file)\n"
           "  --write-project DIR    write the demo project DIR/shop_server pointing at this server\n"
           "  --seed N               seed of the generated data (default 1)\n"
           "  --delay-ms N           delay every answer by N milliseconds\n"
           "  --hold-first-settings-answer-ms N\n"
           "                         answer the first runtime settings change N milliseconds\n"
           "                         after keeping it (the change holds meanwhile)\n"
           "  --fail-status CODE     answer every insights call with this status and no body\n"
           "  --garbage              answer every insights call with invalid JSON and status 200\n"
           "  --add-session-every S  a new session arrives every S seconds (fractions allowed),\n"
           "                         generated from the seed\n"
           "  --help                 show this text\n"
           "\n"
           "With CORVANE_SAMPLE_DEMO_PASSWORD set, a verified account demo@shop.example with that\n"
           "password exists from the start.\n";
}

} // namespace corvane::sample
