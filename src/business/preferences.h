#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace corvane {

// The one typed place for the tool's preference keys, on QSettings (organisation "Corvane",
// application "corvane-gui"). Tests and the demo point it at a file of their own.
class Preferences {
public:
    // The user's native per-user store.
    Preferences();
    // An INI file at the given path (tests, demo).
    explicit Preferences(const QString& iniFilePath);

    // "projects": an absent key (or an empty list, which QSettings stores as invalid) reads as empty.
    std::optional<QStringList> projects() const;
    void setProjects(const QStringList& paths);

    // "current_project_path"
    std::optional<QString> currentProjectPath() const;
    void setCurrentProjectPath(const std::optional<QString>& path);

    QSettings& settings() { return *settings_; }

private:
    // Writes are started and not awaited; sync() hands them to the disk at once so that a crash
    // right after a change loses nothing.
    void flush();

    std::unique_ptr<QSettings> settings_;
};

} // namespace corvane
