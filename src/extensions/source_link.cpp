/*
 * Decides by a text prefix built once from the project name whether a frame lies in that package,
 * and builds the path and the editor argument that open it.
 */
#include "extensions/source_link.h"

namespace corvane {

SourceLink::SourceLink(std::string_view projectName)
    : prefix_("package:" + std::string(projectName) + "/") {}

bool SourceLink::isLink(const StackFrame& frame, std::string_view workingDirectory) const {
    return !frame.isUnparsed() && frame.location(workingDirectory).starts_with(prefix_);
}

std::string SourceLink::filePath(const StackFrame& frame) const {
    std::string_view uri = frame.uri();
    // A URI without the prefix is not rejected: it goes whole after "lib/", so ask isLink first.
    if (uri.starts_with(prefix_)) {
        uri.remove_prefix(prefix_.size());
    }
    return "lib/" + std::string(uri);
}

std::string SourceLink::editorTarget(std::string_view filePath, std::optional<int> line,
                                     std::optional<int> column) {
    std::string target(filePath);
    if (line) {
        target += ':' + std::to_string(*line);
        // Nested because a column without a line would be read as the line: "a.dart", 12, 5 gives
        // "a.dart:12:5".
        if (column) {
            target += ':' + std::to_string(*column);
        }
    }
    return target;
}

} // namespace corvane
