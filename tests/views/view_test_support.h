#pragma once

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"
#include "support/project_folder.h"
#include "theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <sstream>

namespace views_test {

// Writes a loadable server project <root>/<dirName> named `name` with a configuration per run mode
// (test_support::ProjectFolder::named); returns its path.
inline QString writeProject(const QString& root, const QString& dirName, const QString& name,
                            const QStringList& runModes = {"development"}) {
    return test_support::writeProjectFolder(root, dirName,
                                            test_support::ProjectFolder::named(name, runModes));
}

// Preferences in a temporary INI file and an application state started from them, as main() does.
struct Fixture {
    QTemporaryDir dir;
    corvane::Preferences prefs{dir.path() + "/prefs.ini"};
    std::unique_ptr<corvane::AppState> state;

    // Stores the given projects (and current path) in the preferences, then runs start-up.
    corvane::AppState& start(const QStringList& projects = {}, const QString& current = {},
                             corvane::PlatformHelpers* helpers = nullptr) {
        if (!projects.isEmpty()) {
            prefs.setProjects(projects);
        }
        if (!current.isEmpty()) {
            prefs.setCurrentProjectPath(current);
        }
        corvane::Theme::apply(corvane::Appearance::light);
        std::ostringstream out;
        state = std::make_unique<corvane::AppState>(
            prefs, corvane::loadStartupState(prefs, {}, out, dir.path().toStdString()), helpers);
        return *state;
    }
};

// The visible label with exactly this text under root, or null.
inline QLabel* visibleLabel(const QWidget* root, const QString& text) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisible()) {
            return label;
        }
    }
    return nullptr;
}

// A PNG of the widget in <build>/screenshots/ for a person to look at.
inline bool saveScreenshot(QWidget& widget, const QString& name) {
    const QString dir = QStringLiteral(CORVANE_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    return widget.grab().save(dir + "/" + name + ".png");
}

} // namespace views_test
