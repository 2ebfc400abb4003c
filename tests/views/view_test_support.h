#pragma once

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"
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

// Writes a server project directory <root>/<dirName> named `name` with a configuration file per run
// mode; returns its path.
inline QString writeProject(const QString& root, const QString& dirName, const QString& name,
                            const QStringList& runModes = {"development"}) {
    const QString path = root + "/" + dirName;
    QDir().mkpath(path + "/config");
    QFile pubspec(path + "/pubspec.yaml");
    pubspec.open(QIODevice::WriteOnly);
    pubspec.write("name: " + name.toUtf8() + "\n");
    QFile generator(path + "/config/generator.yaml");
    generator.open(QIODevice::WriteOnly);
    generator.write("type: server\n");
    // A loadable configuration whose insights server is a closed loopback port: the project
    // connects (and stays in the list) without any server running.
    for (const QString& mode : runModes) {
        QFile f(path + "/config/" + mode + ".yaml");
        f.open(QIODevice::WriteOnly);
        f.write(
            "apiServer:\n  port: 8080\n  publicHost: localhost\n  publicPort: 8080\n  publicScheme: http\n"
            "insightsServer:\n  port: 8081\n  publicHost: 127.0.0.1\n  publicPort: 1\n  publicScheme: "
            "http\n");
    }
    return path;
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
        state =
            std::make_unique<corvane::AppState>(prefs, corvane::loadStartupState(prefs, {}, out), helpers);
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
