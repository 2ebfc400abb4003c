#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::sample {

// The command line of corvane-sample-server.
struct ServerOptions {
    int port = 0; // 0: any free port
    std::string host = "127.0.0.1";
    std::optional<std::string> serviceSecret; // none: a random one is made at start
    std::optional<std::string> projectDirectory;
    std::uint64_t seed = 1;
    int delayMs = 0;
    // Answers the first runtime settings change only this long after keeping it: its caller can be
    // gone between its save reaching the server and hearing back (the crash tests); later changes,
    // such as the revert that follows, are answered at once.
    int holdFirstSettingsAnswerMs = 0;
    std::optional<int> failStatus;
    bool garbage = false;
    std::int64_t addSessionEveryUs = 0; // 0: the sessions stay as generated at start
    bool help = false;

    // Accepts "--name value" and "--name=value". Throws ArgumentError with a message naming the
    // offending option for anything unknown, missing or out of range.
    static ServerOptions parse(const std::vector<std::string>& arguments);
    static std::string usage();
};

} // namespace corvane::sample
