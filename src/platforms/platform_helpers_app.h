#pragma once

#include "platforms/platform_helpers.h"

namespace corvane {

// The desktop program's platform operations.
class PlatformHelpersApp : public PlatformHelpers {
public:
    // Runs `code -g <file>[:line[:column]]` in projectPath and completes when the launcher exits (it
    // hands the file to a running editor and returns at once); the window keeps responding meanwhile.
    // Its exit status and output are ignored. False, with "Failed to open VS Code: " and the reason
    // on standard error, when the launcher cannot be started.
    QCoro::Task<bool> openVSCode(QString filePath, std::optional<int> line, std::optional<int> column,
                                 QString projectPath) override;
};

} // namespace corvane
