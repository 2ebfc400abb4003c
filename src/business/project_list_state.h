#pragma once

#include "business/project.h"
#include "state/cell.h"
#include "state/cell_base.h"

#include <string>

namespace corvane {

class Preferences;

// The list of known projects with the operations that change it. Every change replaces the list
// and notifies, and writes the whole list to the preferences.
class ProjectListState : public CellBase {
    Q_OBJECT
public:
    ProjectListState(ProjectList initial, Cell<ProjectPtr>& projectProvider, Preferences& prefs,
                     QObject* parent = nullptr);

    const ProjectList& get() const { return projects_; }

    // Reads the directory; none (and no change) when it is not a project. The same directory may be
    // added twice. The list stays sorted by name in UTF-16 code-unit order.
    ProjectPtr addProject(const std::string& path);

    // Removes that very project object; clears the current project when it is that project. The
    // stored current path is left as it is.
    void removeProject(const ProjectPtr& project);

    // Makes project the current one and stores it as such (the write is started, not awaited); the
    // connection to it is then built.
    void selectProject(const ProjectPtr& project);

private:
    void replace(ProjectList projects);

    ProjectList projects_;
    Cell<ProjectPtr>& projectProvider_;
    Preferences& prefs_;
};

} // namespace corvane
