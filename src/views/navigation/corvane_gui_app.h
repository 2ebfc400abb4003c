#pragma once

#include "theme/theme.h"

#include <QWidget>

namespace corvane {

class AppState;
class SystemAppearanceWatcher;

// The root view: the application window "Corvane" in the light or dark appearance chosen by the
// theme mode (following the system's while it runs), around the home view. Comes back at the size,
// place and maximised state it was closed in.
class CorvaneGuiApp : public QWidget {
    Q_OBJECT
public:
    // systemAppearance: the operating system's appearance, taken at start before our palette.
    // watcher reports later changes of it (none when null).
    CorvaneGuiApp(AppState& state, Appearance systemAppearance, SystemAppearanceWatcher* watcher = nullptr,
                  QWidget* parent = nullptr);
    ~CorvaneGuiApp() override;

    static constexpr QSize kDefaultSize{1200, 800};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyTheme();
    void rememberGeometry();

    AppState& state_;
    Appearance systemAppearance_;
};

} // namespace corvane
