/*
 * Writes the pressed keys to the given stream, then fills in the project part of the start-up
 * state, or leaves it empty when Alt is held.
 */
#include "business/startup.h"

#include "business/project_store.h"

namespace corvane {

StartupState loadStartupState(const Preferences& prefs, const PressedKeys& keys, std::ostream& out,
                              const std::filesystem::path& startDirectory) {
    out << "Physical pressed keys: " << keys.physical << '\n';
    out << "Logical pressed keys: " << keys.logical << '\n';
    StartupState state;
    if (keys.altHeld) {
        out << "Resetting preferences" << '\n';
    } else {
        std::filesystem::path base = startDirectory;
        if (base.empty()) {
            std::error_code noDirectory; // a deleted working directory: nothing to resolve against
            base = std::filesystem::current_path(noDirectory);
        }
        state.initialProjectList = loadProjectsFromPrefs(prefs, base);
        // Works on the list filled just above, so the list has to be loaded first.
        state.initialProject = loadCurrentProjectFromPrefs(prefs, state.initialProjectList);
    }
    out.flush();
    // Also true after an Alt reset, because initialProject was then left null.
    state.shouldShowProjectManager = state.initialProject == nullptr;
    return state;
}

} // namespace corvane
