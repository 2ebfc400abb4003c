#pragma once

#include "theme/theme.h"

#include <QWidget>

namespace corvane {

class AppState;

// The root view: the application window "Corvane" in the light or dark appearance chosen by the
// theme mode, around the home view.
class CorvaneGuiApp : public QWidget {
    Q_OBJECT
public:
    // systemAppearance: the operating system's appearance, taken at start before our palette.
    CorvaneGuiApp(AppState& state, Appearance systemAppearance, QWidget* parent = nullptr);

private:
    void applyTheme();

    AppState& state_;
    Appearance systemAppearance_;
};

} // namespace corvane
