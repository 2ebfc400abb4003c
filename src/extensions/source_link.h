#pragma once

#include "extensions/stack_frame.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Which frames point into the current project's own server package, and where their source file
// lies: package:shop_server/src/a.dart of project shop_server is lib/src/a.dart in the project.
class SourceLink {
public:
    explicit SourceLink(std::string_view projectName);

    // "package:" + project name + "/".
    const std::string& serverPackagePrefix() const noexcept { return prefix_; }

    // True when the frame's location starts with the server package prefix.
    bool isLink(const StackFrame& frame, std::string_view workingDirectory) const;

    // "lib/" + the frame's URI without the prefix, relative to the project directory.
    std::string filePath(const StackFrame& frame) const;

    // The editor's "-g" argument: the file path, then ":line", then ":column" when there is a line.
    static std::string editorTarget(std::string_view filePath, std::optional<int> line,
                                    std::optional<int> column);

private:
    std::string prefix_;
};

} // namespace corvane
