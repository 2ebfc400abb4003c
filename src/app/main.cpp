#include "accounts/account_authentication_key_manager.h"
#include "accounts/account_service_address.h"
#include "accounts/session_manager.h"
#include "app/start_up.h"
#include "business/app_state.h"
#include "business/log_settings_activity.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "corvane_version.h"
#include "platforms/held_keys.h"
#include "platforms/platform_helpers_app.h"
#include "protocol/account/endpoints/client.h"
#include "shared/process_environment.h"
#include "theme/theme.h"
#include "views/navigation/corvane_gui_app.h"
#include "views/navigation/system_appearance_watcher.h"

#include <QApplication>
#include <QCoroTask>
#include <QDateTime>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

std::string keySet(const std::vector<std::string>& names) {
    std::string out = "{";
    for (const std::string& name : names) {
        out += (out.size() > 1 ? ", " : "") + name;
    }
    return out + "}";
}

// The toolkit reports held modifiers only. On X11 the server is asked for every held key, by its
// place (physical) and by its meaning (logical); elsewhere both lines show the modifiers by name.
corvane::PressedKeys queryPressedKeys() {
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    corvane::PressedKeys keys;
    keys.altHeld = mods.testFlag(Qt::AltModifier);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Nearly every start holds nothing: asked on the toolkit's own connection, that costs one
        // round trip instead of a connection of our own.
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr && corvane::anyKeyHeldOnX11(x11->connection()) == false) {
            keys.physical = keySet({});
            keys.logical = keys.physical;
            return keys;
        }
        if (const auto held = corvane::heldKeysOnX11()) {
            std::vector<std::string> physical;
            std::vector<std::string> logical;
            for (const corvane::HeldKey& key : *held) {
                physical.push_back(key.physical);
                logical.push_back(key.logical);
                keys.altHeld = keys.altHeld || key.logical == "Alt_L" || key.logical == "Alt_R";
            }
            keys.physical = keySet(physical);
            keys.logical = keySet(logical);
            return keys;
        }
    }
    std::vector<std::string> names;
    const std::pair<Qt::KeyboardModifier, const char*> known[] = {{Qt::ShiftModifier, "Shift"},
                                                                  {Qt::ControlModifier, "Control"},
                                                                  {Qt::AltModifier, "Alt"},
                                                                  {Qt::MetaModifier, "Meta"}};
    for (const auto& [mod, name] : known) {
        if (mods.testFlag(mod)) {
            names.emplace_back(name);
        }
    }
    keys.physical = keySet(names);
    keys.logical = keys.physical;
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

// The clock that times temporary log settings changes. CORVANE_TEST_REVERT_CLOCK_SHIFT_MS moves it by
// that many milliseconds, for tests that start the tool again after a change's time is up; nothing
// else in the tool sees the shift.
corvane::LogSettingsActivity::Clock revertClock() {
    bool ok = false;
    const qint64 shift = qgetenv("CORVANE_TEST_REVERT_CLOCK_SHIFT_MS").toLongLong(&ok);
    return [shift = ok ? shift : 0] { return QDateTime::currentMSecsSinceEpoch() + shift; };
}

// Builds the root view once the account session knows who is signed in. A failure there stops the
// tool: no view is shown without a session.
QCoro::Task<> showRootWhenSessionReady(corvane::SessionManager& session, std::function<void()> showRoot) {
    try {
        co_await session.initialize();
    } catch (const std::exception& error) {
        std::cerr << "Start-up failed: " << error.what() << "\n";
        QCoreApplication::exit(1);
        co_return;
    }
    showRoot();
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerInformationalArguments(argc, argv)) {
        return *status;
    }
    std::string accountServiceHost;
    try {
        accountServiceHost = corvane::accountServiceHost(corvane::readProcessEnvironment());
    } catch (const corvane::AccountServiceAddressError& error) {
        std::cerr << error.what() << "\n";
        return 2;
    }
    // Stored relative project paths resolve against this, once; connections move the working
    // directory later.
    const std::filesystem::path startDirectory = std::filesystem::current_path();
    // The account session's run mode: its key is read ahead (what runs beside what at start, and
    // why: app/start_up.h).
    const std::string accountRunMode = "production";
    corvane::start_up::beforeToolkit(accountRunMode);
    corvane::PlatformHelpersApp platformHelpers;
    QApplication app(argc, argv);
    corvane::start_up::besideToolkit();
    // Taken before our own palette replaces the platform's.
    const QByteArray themeOverride = qgetenv("CORVANE_THEME");
    const corvane::Appearance systemAppearance =
        corvane::Theme::systemAppearance(QGuiApplication::palette(), themeOverride);
    corvane::SystemAppearanceWatcher appearanceWatcher(systemAppearance, themeOverride);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("corvane-gui"));
    QApplication::setApplicationVersion(QString::fromLatin1(corvane::kVersion));
    // The launcher entry installed with the program (its icon is set once the window is up).
    QGuiApplication::setDesktopFileName(QStringLiteral("dev.corvane.gui"));

    corvane::Preferences prefs;
    corvane::StartupState startup =
        corvane::loadStartupState(prefs, queryPressedKeys(), std::cout, startDirectory);

    // Account session: the key store (run mode "production", over the preferences), the account
    // client and the session; the root view is built once the session has loaded and refreshed.
    const auto accountKeyManager = std::make_shared<corvane::AccountAuthenticationKeyManager>(
        accountRunMode, corvane::SharedPreferenceStorage());
    corvane::account::Client corvaneClient(accountKeyManager, accountServiceHost);
    corvane::SessionManager sessionManager(corvaneClient.modules.auth);

    corvane::AppState state(prefs, std::move(startup), &platformHelpers);
    // Temporary log settings changes are put back from the start, whichever page opens first (the
    // sign-in page, the project manager): they need the project's secret, not a signed-in account.
    state.logSettingsActivity().setClock(revertClock());

    corvane::start_up::OpeningPrefetch openingPrefetch(sessionManager, state);

    std::unique_ptr<corvane::CorvaneGuiApp> window;
    const std::function<void()> showRoot = [&] {
        // Not taken by the window (signed out after all, or the sessions page did not open): dropped
        // with the constructor, so no later page shows an answer from the start.
        window =
            std::make_unique<corvane::CorvaneGuiApp>(state, sessionManager, corvaneClient, systemAppearance,
                                                     &appearanceWatcher, openingPrefetch.takePrefetch());
        corvane::start_up::openWindow(*window);
    };
    showRootWhenSessionReady(sessionManager, showRoot);
    const int status = QApplication::exec();
    window.reset();
    return status;
}
