#include "views/navigation/corvane_gui_app.h"

#include "business/app_state.h"
#include "business/preferences.h"
#include "views/navigation/home.h"
#include "views/navigation/system_appearance_watcher.h"

#include <QLocale>
#include <QVBoxLayout>

namespace corvane {

CorvaneGuiApp::CorvaneGuiApp(AppState& state, Appearance systemAppearance, SystemAppearanceWatcher* watcher,
                             QWidget* parent)
    : QWidget(parent)
    , state_(state)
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

    // The sign-in page takes the place of Home while no account is signed in, once accounts land.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Home(state_));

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
    Theme::apply(Theme::resolve(state_.themeModeProvider.get(), systemAppearance_));
}

} // namespace corvane
