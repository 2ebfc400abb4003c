#pragma once

#include <filesystem>
#include <string>

namespace corvane::sample {

// Writes the demo server project DIR/shop_server that the tool can open: pubspec.yaml, the
// generator marker, development and staging configurations whose insights server is this sample
// server, the password file holding the service secret, and the endpoint sources that stack-trace
// links open. Files of ours are overwritten; anything else in the directory is left alone.
class ProjectWriter {
public:
    struct Settings {
        std::string publicHost; // as the tool should address this server
        int port = 0;
        std::string serviceSecret;
    };

    static constexpr const char* projectFolderName = "shop_server";

    // Returns the project's directory. Throws StateError when a file cannot be written.
    static std::filesystem::path write(const std::filesystem::path& parent, const Settings& settings);

    // The host as it goes into a URL: an IPv6 address in brackets, a wildcard address replaced by
    // the loopback address (the tool runs on this machine).
    static std::string publicHostFor(const std::string& listenHost);

    // A YAML single-quoted scalar: the text between quotes, each quote doubled.
    static std::string yamlQuoted(const std::string& text);
};

} // namespace corvane::sample
