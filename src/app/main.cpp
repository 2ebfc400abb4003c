#include "accounts/account_authentication_key_manager.h"
#include "accounts/account_service_address.h"
#include "accounts/credential_store_warm_up.h"
#include "accounts/session_manager.h"
#include "app/first_frame_report.h"
#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "corvane_version.h"
#include "platforms/held_keys.h"
#include "platforms/platform_helpers_app.h"
#include "protocol/account/endpoints/client.h"
#include "shared/process_environment.h"
#include "theme/theme.h"
#include "views/common/activity_indicator.h"
#include "views/common/after_first_paint.h"
#include "views/navigation/corvane_gui_app.h"
#include "views/navigation/system_appearance_watcher.h"

#include <QApplication>
#include <QCoroTask>
#include <QIcon>

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How long the main window may be held back for its opening page's first answer.
constexpr std::chrono::milliseconds kFirstFramePatience{150};
// The window icon is set this long after the first frame (the frame's own follow-ups first: the
// opening page's next requests, input), or after kIconPatience if the window has not painted.
constexpr std::chrono::milliseconds kIconSettle{200};
constexpr std::chrono::milliseconds kIconPatience{1000};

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
    // The credential store's library and bus connection are made ready while the toolkit starts;
    // the first read of the account key then waits for the store alone.
    corvane::credential_store::warmUpInBackground();
    corvane::PlatformHelpersApp platformHelpers;
    QApplication app(argc, argv);
    // The font configuration is read while the account session is confirmed (mostly waiting on the
    // credential store and the account service) rather than when the window first lays out text.
    // The toolkit's own later call then finds it loaded; the library allows either to come first.
    std::thread([] { FcInit(); }).detach();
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
        "production", corvane::SharedPreferenceStorage());
    corvane::account::Client corvaneClient(accountKeyManager, accountServiceHost);
    corvane::SessionManager sessionManager(corvaneClient.modules.auth);

    corvane::AppState state(prefs, std::move(startup), &platformHelpers);

    // The opening sessions page's first answer is asked for as soon as the last run's signed-in user
    // is known, while the account service is asked to confirm it: the page built afterwards takes it
    // over instead of waiting for a request of its own. Nothing is shown before the session is ready.
    bool prefetchAsked = false;
    const corvane::SessionManager::ListenerId prefetchListener = sessionManager.addListener([&] {
        if (!prefetchAsked && sessionManager.userInfo()) {
            prefetchAsked = true;
            state.prefetchSessionLog();
        }
    });

    std::unique_ptr<corvane::CorvaneGuiApp> window;
    const std::function<void()> showRoot = [&] {
        sessionManager.removeListener(prefetchListener);
        window = std::make_unique<corvane::CorvaneGuiApp>(state, sessionManager, corvaneClient,
                                                          systemAppearance, &appearanceWatcher);
        // Not taken by the window (signed out after all, or the page did not open): dropped, so no
        // later page shows an answer from the start.
        state.takeSessionLogPrefetch();
        corvane::FirstFrameReport::watch(window.get());
        // Shown once the opening page has its first answer, or after a moment on a slow server:
        // the request leaves at once instead of waiting behind the first paint, and a quick
        // server's sessions are in the first frame rather than a blank loading page.
        QWidget* shown = window.get();
        corvane::whenLoaded(*window, kFirstFramePatience, [shown] { shown->show(); });
        // The icon installed with the program: finding it reads the icon theme's index (about
        // 13 ms), which the first frame does not need.
        corvane::afterFirstPaint(*window, kIconSettle, kIconPatience, [] {
            QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dev.corvane.gui")));
        });
    };
    showRootWhenSessionReady(sessionManager, showRoot);
    const int status = QApplication::exec();
    window.reset();
    return status;
}
