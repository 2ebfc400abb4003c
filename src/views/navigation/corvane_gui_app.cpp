#include "views/navigation/corvane_gui_app.h"

#include "accounts/session_manager.h"
#include "business/app_state.h"
#include "business/preferences.h"
#include "views/common/retire_widget.h"
#include "views/common/theme_cross_fade.h"
#include "views/navigation/appearance_menu.h"
#include "views/navigation/home.h"
#include "views/navigation/main_shortcuts.h"
#include "views/navigation/sign_in_page.h"
#include "views/navigation/system_appearance_watcher.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace corvane {

CorvaneGuiApp::CorvaneGuiApp(AppState& state, SessionManager& session, account::Client& client,
                             Appearance systemAppearance, SystemAppearanceWatcher* watcher,
                             std::shared_ptr<SessionLogPrefetch> openingSessions, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , session_(session)
    , client_(client)
    , systemAppearance_(systemAppearance) {
    setWindowTitle(QStringLiteral("Corvane"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    applyTheme();
    connect(&state_.themeModeProvider, &CellBase::changed, this, &CorvaneGuiApp::applyTheme);
    if (watcher) {
        connect(watcher, &SystemAppearanceWatcher::appearanceChanged, this, [this](Appearance appearance) {
            systemAppearance_ = appearance;
            applyTheme();
        });
    }

    // The theme choice, from any page and before signing in: a key opens it at the top of the window.
    appearanceMenu_ = new AppearanceMenu(state_, this);
    auto* chooseAppearance = new QAction(mainShortcutDescription(MainShortcut::appearance), this);
    chooseAppearance->setShortcuts(mainShortcutKeys(MainShortcut::appearance));
    chooseAppearance->setShortcutContext(Qt::WindowShortcut);
    connect(chooseAppearance, &QAction::triggered, this,
            [this] { appearanceMenu_->popup(mapToGlobal(QPoint(width() / 2, 0))); });
    addAction(chooseAppearance);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    state_.userInfoProvider.set(session_.userInfo());
    connect(&session_, &SessionManager::changed, this,
            [this] { state_.userInfoProvider.set(session_.userInfo()); });
    // Also on notices that keep the user, since the session may have learnt meanwhile that the
    // credential store cannot keep the sign-in.
    connect(&session_, &SessionManager::changed, this, &CorvaneGuiApp::showRememberedState);
    connect(&state_.userInfoProvider, &CellBase::changed, this, [this] { showPageForUser(); });
    showPageForUser(std::move(openingSessions));

    if (!restoreGeometry(state_.preferences().windowGeometry())) {
        resize(kDefaultSize);
    }
}

CorvaneGuiApp::~CorvaneGuiApp() {
    rememberGeometry();
}

void CorvaneGuiApp::closeEvent(QCloseEvent* event) {
    rememberGeometry();
    QWidget::closeEvent(event);
}

void CorvaneGuiApp::rememberGeometry() {
    // Never shown (a test, a start that failed): nothing the user arranged.
    if (testAttribute(Qt::WA_WState_Created)) {
        state_.preferences().setWindowGeometry(saveGeometry());
    }
}

void CorvaneGuiApp::applyTheme() {
    const Appearance appearance =
        Theme::resolve(state_.themeModeProvider.get(), systemAppearance_, qgetenv("CORVANE_THEME"));
    if (isVisible() && appearance != Theme::appearanceOf(QApplication::palette())) {
        ThemeCrossFade::run([appearance] { Theme::apply(appearance); });
    } else {
        Theme::apply(appearance);
    }
}

void CorvaneGuiApp::showPageForUser(std::shared_ptr<SessionLogPrefetch> openingSessions) {
    const bool signedIn = state_.userInfoProvider.get() != nullptr;
    // A refresh that keeps the user (a new object every time) keeps the page and what it shows.
    if (page_ && (qobject_cast<Home*>(page_) != nullptr) == signedIn) {
        return;
    }
    retireWidget(page_, layout());
    if (signedIn) {
        page_ = new Home(state_, &session_, std::move(openingSessions));
    } else {
        // A new form each time: after a sign-out it starts again in its first state, empty.
        page_ = new SignInPage(state_, client_);
    }
    layout()->addWidget(page_);
    showRememberedState();
}

void CorvaneGuiApp::showRememberedState() {
    if (auto* signIn = qobject_cast<SignInPage*>(page_)) {
        signIn->setSignInNotRemembered(!session_.isSignInRemembered());
    }
}

} // namespace corvane
