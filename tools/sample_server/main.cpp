// corvane-sample-server: a stand-in for a project's server, for the tool's tests and demo.
// The first line on standard output is the port; every line is flushed at once.

#include "http/sample_http_server.h"
#include "sample_server/core/project_writer.h"
#include "sample_server/core/secrets.h"
#include "sample_server/core/server_options.h"
#include "util/errors.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

void printLine(const std::string& line) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::cout << line << std::endl;
}

} // namespace

int main(int argc, char** argv) {
    using namespace corvane;
    using namespace corvane::sample;

    ServerOptions options;
    try {
        options = ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ArgumentError& error) {
        std::cerr << error.what() << "\n\n" << ServerOptions::usage();
        return 2;
    }
    if (options.help) {
        std::cout << ServerOptions::usage();
        return 0;
    }

    try {
        // Without --service-secret the secret is random and goes only into the demo project's
        // password file: it is never printed.
        const std::string serviceSecret = options.serviceSecret.value_or(Secrets::randomToken(32));
        SampleHttpServer server(options, serviceSecret, printLine);
        const int port = server.bind();

        std::string projectLine;
        if (options.projectDirectory) {
            const auto project = ProjectWriter::write(
                *options.projectDirectory, {ProjectWriter::publicHostFor(options.host), port, serviceSecret});
            projectLine = "Demo project: " + project.string();
        }
        // The demo account exists only when its password is handed over in the environment; the
        // server names the account and never echoes the password.
        std::optional<std::string> demoEmail;
        if (const char* password = std::getenv("CORVANE_SAMPLE_DEMO_PASSWORD"); password && *password) {
            demoEmail = server.accounts().createDemoAccount(password);
        }

        printLine(std::to_string(port));
        printLine("Listening on http://" + ProjectWriter::publicHostFor(options.host) + ":" +
                  std::to_string(port) +
                  "/ (insights, corvane_auth.status, corvane_auth.email, mailingList)");
        if (!projectLine.empty()) {
            printLine(projectLine);
        } else if (!options.serviceSecret) {
            printLine("No project written (--write-project): nobody knows the random service secret.");
        }
        if (demoEmail) {
            printLine("Demo account: " + *demoEmail + " (password from CORVANE_SAMPLE_DEMO_PASSWORD)");
        }
        return server.listen() ? 0 : 1;
    } catch (const Error& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
