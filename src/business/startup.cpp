#include "business/startup.h"

#include "business/project_store.h"

namespace corvane {

StartupState loadStartupState(const Preferences& prefs, const PressedKeys& keys, std::ostream& out) {
    out << "Physical pressed keys: " << keys.physical << '\n';
    out << "Logical pressed keys: " << keys.logical << '\n';
    StartupState state;
    if (keys.altHeld) {
        out << "Resetting preferences" << '\n';
    } else {
        state.initialProjectList = loadProjectsFromPrefs(prefs);
        state.initialProject = loadCurrentProjectFromPrefs(prefs, state.initialProjectList);
    }
    out.flush();
    state.shouldShowProjectManager = state.initialProject == nullptr;
    return state;
}

} // namespace corvane
