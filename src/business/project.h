#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvane {

// A server project known to the tool. Immutable, created only by reading a directory, and held by
// shared pointer: two projects are the same project only if they are the same object.
struct Project {
    std::string path; // exactly as given; always ends with "_server"
    // Where its files are read: the path resolved once against the directory the tool started in
    // (the path itself when absolute). Shown and matched is `path`.
    std::string directory;
    std::string name;                  // "name" of the directory's pubspec.yaml
    std::vector<std::string> runModes; // "development" first, then "staging", "production" if present
};

using ProjectPtr = std::shared_ptr<const Project>;
using ProjectList = std::vector<ProjectPtr>;

} // namespace corvane
