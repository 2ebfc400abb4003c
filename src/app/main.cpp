#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "platforms/platform_helpers_app.h"
#include "theme/theme.h"
#include "views/navigation/corvane_gui_app.h"

#include <QApplication>

#include <filesystem>
#include <iostream>

namespace {

// The toolkit reports held modifiers only; both lines show them by name.
corvane::PressedKeys queryPressedKeys() {
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    std::string names;
    const std::pair<Qt::KeyboardModifier, const char*> known[] = {{Qt::ShiftModifier, "Shift"},
                                                                  {Qt::ControlModifier, "Control"},
                                                                  {Qt::AltModifier, "Alt"},
                                                                  {Qt::MetaModifier, "Meta"}};
    for (const auto& [mod, name] : known) {
        if (mods.testFlag(mod)) {
            names += names.empty() ? name : std::string(", ") + name;
        }
    }
    corvane::PressedKeys keys;
    keys.physical = "{" + names + "}";
    keys.logical = keys.physical;
    keys.altHeld = mods.testFlag(Qt::AltModifier);
    return keys;
}

} // namespace

int main(int argc, char** argv) {
    // Stored relative project paths resolve against this, once; connections move the working
    // directory later.
    const std::filesystem::path startDirectory = std::filesystem::current_path();
    corvane::PlatformHelpersApp platformHelpers;
    QApplication app(argc, argv);
    // Taken before our own palette replaces the platform's.
    const corvane::Appearance systemAppearance =
        corvane::Theme::systemAppearance(QGuiApplication::palette(), qgetenv("CORVANE_THEME"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("corvane-gui"));

    corvane::Preferences prefs;
    corvane::StartupState startup =
        corvane::loadStartupState(prefs, queryPressedKeys(), std::cout, startDirectory);

    // Account session: the key store, the account client and the signed-in session are created and
    // initialised here, before the root view, once account sign-in lands. Until then the tool
    // starts as if a user were signed in.

    corvane::AppState state(prefs, std::move(startup), &platformHelpers);

    corvane::CorvaneGuiApp window(state, systemAppearance);
    window.resize(1200, 800);
    window.show();
    return QApplication::exec();
}
