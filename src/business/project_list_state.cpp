/*
 * Keeps the project list, the stored list and the current-project cell in step. Adding and
 * removing edit a copy and hand it to replace(), the one place that swaps the list, saves it and
 * notifies.
 */
#include "business/project_list_state.h"

#include "business/project_store.h"
#include "util/text.h"

#include <algorithm>

namespace corvane {

ProjectListState::ProjectListState(ProjectList initial, Cell<ProjectPtr>& projectProvider, Preferences& prefs,
                                   QObject* parent)
    : CellBase(parent)
    , projects_(std::move(initial))
    , projectProvider_(projectProvider)
    , prefs_(prefs) {}

ProjectPtr ProjectListState::addProject(const std::string& path) {
    ProjectPtr project = readProjectFromDirectory(path);
    if (!project) {
        return nullptr;
    }
    ProjectList next = projects_;
    next.push_back(project);
    // Stable, so a project whose name is already listed lands behind the existing one.
    std::stable_sort(next.begin(), next.end(), [](const ProjectPtr& a, const ProjectPtr& b) {
        return lessByUtf16CodeUnits(a->name, b->name);
    });
    replace(std::move(next));
    return project;
}

void ProjectListState::removeProject(const ProjectPtr& project) {
    ProjectList next = projects_;
    // Compares pointers, so another object with the same path is not found.
    auto it = std::find(next.begin(), next.end(), project);
    if (it != next.end()) {
        next.erase(it);
    }
    replace(std::move(next));
    if (project && projectProvider_.get() == project) {
        projectProvider_.set(nullptr);
    }
}

void ProjectListState::selectProject(const ProjectPtr& project) {
    projectProvider_.set(project);
    storeCurrentProjectInPrefs(prefs_, project);
}

void ProjectListState::replace(ProjectList projects) {
    projects_ = std::move(projects);
    // Saved before the signal, so listeners reading the preferences find the new list.
    storeProjectsInPrefs(prefs_, projects_);
    Q_EMIT changed();
}

} // namespace corvane
