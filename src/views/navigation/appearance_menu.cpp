#include "views/navigation/appearance_menu.h"

#include "business/app_state.h"

#include <QAction>
#include <QActionGroup>

namespace corvane {

AppearanceMenu::AppearanceMenu(AppState& state, QWidget* parent)
    : QMenu(QStringLiteral("Appearance"), parent)
    , state_(state) {
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const auto add = [this, group](const QString& text, ThemeMode mode) {
        QAction* action = addAction(text);
        action->setCheckable(true);
        group->addAction(action);
        // On the action's state, so a screen reader's Toggle chooses as a click or a key does.
        connect(action, &QAction::toggled, this, [this, mode](bool on) {
            if (on) {
                state_.themeModeProvider.set(mode);
            }
        });
        return action;
    };
    system_ = add(QStringLiteral("System"), ThemeMode::system);
    light_ = add(QStringLiteral("Light"), ThemeMode::light);
    dark_ = add(QStringLiteral("Dark"), ThemeMode::dark);
    connect(&state_.themeModeProvider, &CellBase::changed, this, &AppearanceMenu::showChoice);
    showChoice();
}

void AppearanceMenu::showChoice() {
    switch (state_.themeModeProvider.get()) {
    case ThemeMode::system:
        system_->setChecked(true);
        break;
    case ThemeMode::light:
        light_->setChecked(true);
        break;
    case ThemeMode::dark:
        dark_->setChecked(true);
        break;
    }
}

} // namespace corvane
