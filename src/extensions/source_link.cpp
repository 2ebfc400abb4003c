/*
 * Decides whether a stack frame points into the project and turns it into a project-relative path.
 * Frames match by package prefix or by mapped server path, and filePath expects a frame that
 * isLink accepted.
 */
#include "extensions/source_link.h"

namespace corvane {

SourceLink::SourceLink(std::string_view projectName, std::string_view serverPathPrefix)
    : prefix_("package:" + std::string(projectName) + "/")
    , serverPathPrefix_(serverPathPrefix) {
    // The closing slash makes the prefix end at a folder: "/app" must not match
    // "/application/a.dart".
    if (!serverPathPrefix_.empty() && !serverPathPrefix_.ends_with('/')) {
        serverPathPrefix_ += '/';
    }
}

std::optional<std::string> SourceLink::mappedPath(const StackFrame& frame) const {
    if (serverPathPrefix_.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> path = frame.filePath();
    if (!path || !path->starts_with(serverPathPrefix_) || path->size() == serverPathPrefix_.size()) {
        return std::nullopt;
    }
    std::string rest = path->substr(serverPathPrefix_.size());
    // A path that climbs out of the mapped folder does not lie in the project.
    const std::string wrapped = '/' + rest + '/';
    // With a slash added at both ends, one search finds ".." at the start, middle or end of the
    // path, while a name such as "a..b" passes.
    if (wrapped.find("/../") != std::string::npos) {
        return std::nullopt;
    }
    return rest;
}

bool SourceLink::isLink(const StackFrame& frame, std::string_view workingDirectory) const {
    if (frame.isUnparsed()) {
        return false;
    }
    return frame.location(workingDirectory).starts_with(prefix_) || mappedPath(frame).has_value();
}

std::string SourceLink::filePath(const StackFrame& frame) const {
    if (std::optional<std::string> mapped = mappedPath(frame)) {
        return std::move(*mapped);
    }
    // A mapped path was returned above without "lib/", since it already starts at the project
    // folder: with "/app/", "/app/bin/a.dart" is "bin/a.dart".
    std::string_view uri = frame.uri();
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
        if (column) {
            target += ':' + std::to_string(*column);
        }
    }
    return target;
}

} // namespace corvane
