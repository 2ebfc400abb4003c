#pragma once

#include "platforms/platform_helpers.h"

namespace corvane {

// The desktop program's platform operations.
class PlatformHelpersApp : public PlatformHelpers {
public:
    // Runs `code -g <file>[:line[:column]]` in projectPath and blocks until the launcher exits
    // (it hands the file to a running editor and returns at once). Its exit status and output are
    // ignored. False, with "Failed to open VS Code: " and the reason on standard error, when the
    // launcher cannot be started.
    bool openVSCode(const QString& filePath, std::optional<int> line, std::optional<int> column,
                    const QString& projectPath) override;
};

} // namespace corvane
