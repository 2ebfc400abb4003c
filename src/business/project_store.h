#pragma once

#include "business/preferences.h"
#include "business/project.h"

#include <optional>
#include <string>

namespace corvane {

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
