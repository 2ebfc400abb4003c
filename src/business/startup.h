#pragma once

#include "business/project.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace corvane {

class Preferences;

// The keyboard state at start-up, as the windowing toolkit reports it.
struct PressedKeys {
    std::string physical; // textual form of the physical keys held down
    std::string logical;  // textual form of the logical keys held down
    bool altHeld = false; // either Alt key (Option on a Mac keyboard)
};

// What start-up hands to the application state.
struct StartupState {
    ProjectList initialProjectList;
    ProjectPtr initialProject;
    bool shouldShowProjectManager = true;
};

// The project steps of start-up, in order: the two pressed-keys lines, the Alt reset (an empty
// list, preferences neither read nor changed), otherwise the stored list and current project. Stored
// relative paths resolve against startDirectory, the directory the tool started in; empty means the
// working directory at the moment of the call (start-up runs before any connection moves it), and
// relative paths stay as they are when there is none.
StartupState loadStartupState(const Preferences& prefs, const PressedKeys& keys, std::ostream& out,
                              const std::filesystem::path& startDirectory = {});

} // namespace corvane
