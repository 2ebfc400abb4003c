#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "corvane_version.h"
#include "platforms/platform_helpers_app.h"
#include "theme/theme.h"
#include "views/navigation/corvane_gui_app.h"

#include <QApplication>
#include <QIcon>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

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

// --version and --help are answered before the window system is touched, so both work without a
// display (package checks, terminals over ssh). Every other argument is left to the toolkit.
std::optional<int> answerInformationalArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "corvane-gui " << corvane::kVersion << "\n";
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << "Usage: corvane-gui [--help] [--version]\n"
                         "The desktop companion for developers of Corvane servers: the session logs,\n"
                         "health and log settings of the current project's server.\n"
                         "\n"
                         "  -h, --help   show this text and exit\n"
                         "  --version    print the version and exit\n"
                         "\n"
                         "Hold Alt while it starts to begin with an empty project list; the stored list\n"
                         "is kept until the next change. Qt's own options (-platform, -style, ...) apply.\n";
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerInformationalArguments(argc, argv)) {
        return *status;
    }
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
    QApplication::setApplicationVersion(QString::fromLatin1(corvane::kVersion));
    // The launcher entry and icon installed with the program.
    QGuiApplication::setDesktopFileName(QStringLiteral("dev.corvane.gui"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dev.corvane.gui")));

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
