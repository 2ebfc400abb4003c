// corvane-cli: the desktop tool's answers in a terminal. See `corvane-cli --help`.

#include "cli/commands/cli_runner.h"

#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Copied before the application object exists, because QCoreApplication may remove arguments
    // it knows from argv.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    QCoreApplication app(argc, argv);
    // The empty braces keep the default time limits and the user's own preferences store.
    corvane::cli::CliContext context{std::cin,  std::cout,
                                     std::cerr, corvane::readProcessEnvironment(),
                                     {},        std::filesystem::current_path(),
                                     {}};
    return corvane::cli::runCli(arguments, context);
}
