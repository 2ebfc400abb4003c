#pragma once

#include "extensions/editor_command.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace corvane {

// The operations the tool asks of the desktop it runs on. Views call them through this interface
// so that tests can stand in for the desktop.
class PlatformHelpers {
public:
    virtual ~PlatformHelpers() = default;

    // Opens filePath (relative to projectPath) at the line and column in the chosen editor. Completes
    // when the editor's launcher has exited, without blocking the event loop meanwhile: true when the
    // launcher could be started. Arguments are taken by value: the caller may be gone when it resumes.
    virtual QCoro::Task<bool> openEditor(EditorChoice editor, QString filePath, std::optional<int> line,
                                         std::optional<int> column, QString projectPath) = 0;

    // The same in Visual Studio Code, the default editor.
    QCoro::Task<bool> openVSCode(QString filePath, std::optional<int> line, std::optional<int> column,
                                 QString projectPath) {
        return openEditor(EditorChoice{}, std::move(filePath), line, column, std::move(projectPath));
    }
};

} // namespace corvane
