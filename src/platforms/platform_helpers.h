#pragma once

#include <QString>

#include <optional>

namespace corvane {

// The operations the tool asks of the desktop it runs on. Views call them through this interface
// so that tests can stand in for the desktop.
class PlatformHelpers {
public:
    virtual ~PlatformHelpers() = default;

    // Opens filePath (relative to projectPath) at the line and column in the code editor.
    // True when the editor's launcher could be started.
    virtual bool openVSCode(const QString& filePath, std::optional<int> line, std::optional<int> column,
                            const QString& projectPath) = 0;
};

} // namespace corvane
