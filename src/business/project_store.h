#pragma once

#include "business/preferences.h"
#include "business/project.h"
#include "util/errors.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A directory that is not a server project: wrong name or a required file missing.
class NotAServerProject : public Error {
public:
    using Error::Error;
};

// A project directory whose pubspec.yaml cannot be read, is no YAML, or has no text "name".
class BrokenPubspec : public Error {
public:
    BrokenPubspec(const std::string& message, std::string pubspecPath)
        : Error(message)
        , pubspecPath_(std::move(pubspecPath)) {}
    const std::string& pubspecPath() const { return pubspecPath_; }

private:
    std::string pubspecPath_;
};

// Reads a server project directory by the same rules, but says why it is none: NotAServerProject
// or BrokenPubspec. Its files are read in `directory` (by default the path itself); the project
// keeps `path` as given.
ProjectPtr readServerProject(const std::string& path, const std::string& directory = {});

// Reads a server project directory. Never throws: a directory that is not a project gives none
// silently; a broken pubspec.yaml gives none with two lines on standard output. A relative path is
// read against startDirectory (when not empty) and kept as given.
ProjectPtr readProjectFromDirectory(const std::string& path,
                                    const std::filesystem::path& startDirectory = {});

// The directory read for one the user chose: itself when its name ends with "_server", otherwise its
// subdirectory named after it plus "_server" (shop -> shop/shop_server). Trailing separators of the
// chosen path are ignored when its last component is taken.
std::string serverProjectPath(std::string_view chosenDirectory);

// A stored project path as the tool reads it: an absolute one unchanged, a relative one resolved once
// against startDirectory, the directory the tool started in (when it is known: not empty). Later
// changes of the working directory (a connection makes it the project's) then cannot move the project.
std::string resolveProjectPath(const std::string& stored, const std::filesystem::path& startDirectory);

// The stored projects in stored order, leaving out paths that no longer read as projects. Relative
// stored paths are resolved against startDirectory.
ProjectList loadProjectsFromPrefs(const Preferences& prefs, const std::filesystem::path& startDirectory);
// The first project of the list whose path equals the stored current path exactly, or none.
ProjectPtr loadCurrentProjectFromPrefs(const Preferences& prefs, const ProjectList& projects);

void storeProjectsInPrefs(Preferences& prefs, const ProjectList& projects);
void storeCurrentProjectInPrefs(Preferences& prefs, const ProjectPtr& project);

} // namespace corvane
