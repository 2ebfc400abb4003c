#pragma once

#include "business/preferences.h"
#include "business/project.h"
#include "util/errors.h"

#include <optional>
#include <string>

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
// or BrokenPubspec.
ProjectPtr readServerProject(const std::string& path);

// Reads a server project directory. Never throws: a directory that is not a project gives none
// silently; a broken pubspec.yaml gives none with two lines on standard output.
ProjectPtr readProjectFromDirectory(const std::string& path);

// The stored projects in stored order, leaving out paths that no longer read as projects.
ProjectList loadProjectsFromPrefs(const Preferences& prefs);
// The first project of the list whose path equals the stored current path exactly, or none.
ProjectPtr loadCurrentProjectFromPrefs(const Preferences& prefs, const ProjectList& projects);

void storeProjectsInPrefs(Preferences& prefs, const ProjectList& projects);
void storeCurrentProjectInPrefs(Preferences& prefs, const ProjectPtr& project);

} // namespace corvane
