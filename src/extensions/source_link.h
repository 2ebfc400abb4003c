#pragma once

#include "extensions/stack_frame.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Which frames point into the current project's own server package, and where their source file
// lies: package:shop_server/src/a.dart of project shop_server is lib/src/a.dart in the project. A
// server that runs in a container or on another machine writes file: frames of its own paths; with a
// path mapping ("/app/" there is the project folder here) those are links too.
class SourceLink {
public:
    explicit SourceLink(std::string_view projectName, std::string_view serverPathPrefix = {});

    // "package:" + project name + "/".
    const std::string& serverPackagePrefix() const noexcept { return prefix_; }

    // The mapped server path, ending in "/"; empty without a mapping.
    const std::string& serverPathPrefix() const noexcept { return serverPathPrefix_; }

    // True when the frame's location starts with the server package prefix, or the frame is a file:
    // frame below the mapped server path (and does not climb out of it with "..").
    bool isLink(const StackFrame& frame, std::string_view workingDirectory) const;

    // Relative to the project directory: "lib/" + the frame's URI without the prefix, or a mapped
    // file frame's path below the server path.
    std::string filePath(const StackFrame& frame) const;

    // The editor's "-g" argument: the file path, then ":line", then ":column" when there is a line.
    static std::string editorTarget(std::string_view filePath, std::optional<int> line,
                                    std::optional<int> column);

private:
    std::optional<std::string> mappedPath(const StackFrame& frame) const;

    std::string prefix_;
    std::string serverPathPrefix_;
};

} // namespace corvane
