#include "views/navigation/corvane_gui_app.h"

#include "business/app_state.h"
#include "views/navigation/home.h"

#include <QLocale>
#include <QVBoxLayout>

namespace corvane {

CorvaneGuiApp::CorvaneGuiApp(AppState& state, Appearance systemAppearance, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , systemAppearance_(systemAppearance) {
    setWindowTitle(QStringLiteral("Corvane"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    applyTheme();
    connect(&state_.themeModeProvider, &CellBase::changed, this, &CorvaneGuiApp::applyTheme);

    // The sign-in page takes the place of Home while no account is signed in, once accounts land.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Home(state_));
}

void CorvaneGuiApp::applyTheme() {
    Theme::apply(Theme::resolve(state_.themeModeProvider.get(), systemAppearance_));
}

} // namespace corvane
