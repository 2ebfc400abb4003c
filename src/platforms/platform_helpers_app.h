#pragma once

#include "platforms/platform_helpers.h"

namespace corvane {

// The desktop program's platform operations.
class PlatformHelpersApp : public PlatformHelpers {
public:
    // Runs the editor's launcher (for Visual Studio Code `code -g <file>[:line[:column]]`) in
    // projectPath, without a shell and without the variables that carry secrets, and completes when
    // the launcher exits (it hands the file to a running editor and returns at once); the window
    // keeps responding meanwhile. Its exit status and output are ignored. False, with "Failed to open
    // <editor>: " and the reason on standard error, when the launcher cannot be started.
    QCoro::Task<bool> openEditor(EditorChoice editor, QString filePath, std::optional<int> line,
                                 std::optional<int> column, QString projectPath) override;
};

} // namespace corvane
