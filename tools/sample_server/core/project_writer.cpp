/*
 * Builds the text of each project file in memory and puts it on disk one file at a time.
 * ProjectWriter::write fixes the folder layout and takes the endpoint sources and the protocol
 * file from the endpoint catalogue, while the settings supply the port, host and secret. writeFile
 * makes missing folders itself, so the files can be written in any order. A failure throws and
 * leaves the files written before it in place.
 */
#include "sample_server/core/project_writer.h"

#include "sample_server/core/endpoint_catalogue.h"
#include "sample_server/core/secrets.h"
#include "util/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvane::sample {

namespace {

namespace fs = std::filesystem;

// Writes through a descriptor opened with the given mode, and sets the mode again for a file that
// already existed, so a password file is never readable by others, not even for a moment.
void writeFile(const fs::path& path, const std::string& content, mode_t mode = 0644) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
        throw StateError("Cannot create " + path.parent_path().string() + ": " + error.message());
    }
    // The mode given here counts only when the file is created, and the umask can take bits away
    // from it. An existing file is emptied before anything else happens to it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        throw StateError("Cannot write " + path.string() + ": " + std::strerror(errno));
    }
    // Sets the exact mode whatever the umask: under 077 a new 0644 file would otherwise come out
    // as 0600. It has to precede the first write, while the file is still empty.
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write may take only part of the text, so done moves on by what was accepted. A result
        // of zero counts as a failure, or the loop would never end.
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    const int savedErrno = errno;
    // close() stands first so that the descriptor is released after a failed write too; errno was
    // saved before because close() can change it.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        throw StateError("Cannot write " + path.string() + ": " + std::strerror(savedErrno));
    }
}

std::string serverSection(const std::string& name, int port, const std::string& publicHost) {
    return name + ":\n  port: " + std::to_string(port) +
           "\n  publicHost: " + ProjectWriter::yamlQuoted(publicHost) +
           "\n  publicPort: " + std::to_string(port) + "\n  publicScheme: http\n";
}

std::string configuration(const std::string& runMode, const ProjectWriter::Settings& settings) {
    return "# The " + runMode +
           " configuration of the demo shop. Its insights server is the sample server that wrote it.\n" +
           serverSection("apiServer", 8080, "localhost") + "\n" +
           serverSection("insightsServer", settings.port, settings.publicHost) + "\n" +
           serverSection("webServer", 8082, "localhost") +
           "\n"
           "database:\n"
           "  host: localhost\n"
           "  port: 8090\n"
           "  name: shop_" +
           runMode +
           "\n"
           "  user: postgres\n"
           "\n"
           "sessionLogs:\n"
           "  persistentEnabled: true\n"
           "  consoleEnabled: " +
           std::string(runMode == "development" ? "true" : "false") + "\n";
}

} // namespace

std::string ProjectWriter::yamlQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        // For it's the result is 'it''s'.
        out += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return out + "'";
}

std::string ProjectWriter::publicHostFor(const std::string& listenHost) {
    if (listenHost == "0.0.0.0" || listenHost == "::" || listenHost == "[::]") {
        return "127.0.0.1";
    }
    // An IPv6 address is told by its colon, so ::1 becomes [::1], while a bracketed one passes
    // unchanged. The colon found first guarantees that front() has a character to read.
    if (listenHost.find(':') != std::string::npos && listenHost.front() != '[') {
        return "[" + listenHost + "]";
    }
    return listenHost;
}

fs::path ProjectWriter::write(const fs::path& parent, const Settings& settings) {
    const fs::path root = parent / projectFolderName;
    const EndpointCatalogue& catalogue = EndpointCatalogue::shop();

    writeFile(root / "pubspec.yaml", "name: " + std::string(EndpointCatalogue::packageName) +
                                         "\n"
                                         "description: The demo shop served by corvane-sample-server.\n"
                                         "version: 1.0.0\n"
                                         "publish_to: none\n");
    writeFile(root / "config" / "generator.yaml", "type: server\n");
    writeFile(root / "config" / "development.yaml", configuration("development", settings));
    writeFile(root / "config" / "staging.yaml", configuration("staging", settings));

    // The database passwords are never used (the demo has no database) but make the
    // configuration's database section valid.
    std::string passwords = "# Passwords of the demo shop. Keep this file private.\n";
    // Each run mode gets its own random database password of 24 characters, but both share the
    // service secret. The secret is quoted because it may hold quotes or other YAML signs.
    for (const char* runMode : {"development", "staging"}) {
        passwords += std::string(runMode) + ":\n  database: " + yamlQuoted(Secrets::randomToken(24)) +
                     "\n  serviceSecret: " + yamlQuoted(settings.serviceSecret) + "\n";
    }
    writeFile(root / "config" / "passwords.yaml", passwords, 0600);

    for (const auto* list : {&catalogue.endpoints(), &catalogue.futureCalls()}) {
        for (const auto& endpoint : *list) {
            writeFile(root / EndpointCatalogue::sourcePath(endpoint), catalogue.endpointSource(endpoint));
        }
    }
    writeFile(root / EndpointCatalogue::catalogueFilePath, catalogue.protocolYaml());
    return root;
}

} // namespace corvane::sample
