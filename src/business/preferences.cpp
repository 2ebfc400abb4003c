#include "business/preferences.h"

#include <QVariant>

namespace corvane {
namespace {
const QString kProjects = QStringLiteral("projects");
const QString kCurrentProjectPath = QStringLiteral("current_project_path");
} // namespace

Preferences::Preferences()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Corvane"), QStringLiteral("corvane-gui"))) {}

Preferences::Preferences(const QString& iniFilePath)
    : settings_(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat)) {}

std::optional<QStringList> Preferences::projects() const {
    if (!settings_->contains(kProjects)) {
        return std::nullopt;
    }
    const QVariant value = settings_->value(kProjects);
    if (!value.isValid()) {
        return QStringList{};
    }
    return value.toStringList();
}

void Preferences::setProjects(const QStringList& paths) {
    settings_->setValue(kProjects, paths);
    flush();
}

std::optional<QString> Preferences::currentProjectPath() const {
    if (!settings_->contains(kCurrentProjectPath)) {
        return std::nullopt;
    }
    return settings_->value(kCurrentProjectPath).toString();
}

void Preferences::setCurrentProjectPath(const std::optional<QString>& path) {
    if (path) {
        settings_->setValue(kCurrentProjectPath, *path);
    } else {
        settings_->remove(kCurrentProjectPath);
    }
    flush();
}

void Preferences::flush() {
    settings_->sync();
}

} // namespace corvane
