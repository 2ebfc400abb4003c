#pragma once

#include <QByteArray>
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "extensions/editor_command.h"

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

    // The main window's geometry as QWidget::saveGeometry() writes it: size, position, maximised.
    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // The sessions page's splitter between the table and the inspector (QSplitter::saveState()).
    QByteArray sessionSplitterState() const;
    void setSessionSplitterState(const QByteArray& state);

    // The session table's column widths, first column first; empty when never stored.
    QList<int> sessionColumnWidths() const;
    void setSessionColumnWidths(const QList<int>& widths);

    // The health page's span, by its name ("Last hour", ...).
    std::optional<QString> healthSpan() const;
    void setHealthSpan(const QString& name);

    // The window's theme choice: "system", "light" or "dark"; none when never chosen (or unknown).
    std::optional<QString> themeMode() const;
    void setThemeMode(const QString& name);

    // The Open / Slow / Error choices of the session filter, per project (by its path).
    struct SessionFilterChoices {
        bool open = false;
        bool slow = false;
        bool error = false;
        bool operator==(const SessionFilterChoices&) const = default;
    };
    std::optional<SessionFilterChoices> sessionFilterChoices(const QString& projectPath) const;
    void setSessionFilterChoices(const QString& projectPath, const SessionFilterChoices& choices);

    // Whether the sessions page follows the server live, per project (by its path); off when never
    // stored.
    bool sessionFollow(const QString& projectPath) const;
    void setSessionFollow(const QString& projectPath, bool on);

    // The editor that opens source links: "editor/kind" (a preset's id) and "editor/custom_command".
    // An unknown or absent kind reads as the default editor.
    EditorChoice editorChoice() const;
    void setEditorChoice(const EditorChoice& choice);

    // A project's path mapping: the server's path that stands for the project folder ("/app/"),
    // per project (by its path); empty when there is none.
    QString serverPathPrefix(const QString& projectPath) const;
    void setServerPathPrefix(const QString& projectPath, const QString& prefix);

    // Health page: whether it refreshes by itself, per project (by its path); off when never stored.
    bool healthAutoRefresh(const QString& projectPath) const;
    void setHealthAutoRefresh(const QString& projectPath, bool on);

    // Temporary log settings changes still to be put back, one per project (by its path) and run
    // mode. Runtime settings carry no secret; nothing else is kept here.
    struct LogSettingsRevert {
        QString projectPath;
        QString projectName;
        QString runMode;
        qint64 raisedAtMs = 0;
        std::optional<qint64> revertAtMs; // none: until the user reverts
        QByteArray before;                // the settings before the change, as compact JSON
        QByteArray after;                 // the settings the change saved
        QString summary;                  // "Debug logging on order"
        bool operator==(const LogSettingsRevert&) const = default;
    };
    QList<LogSettingsRevert> logSettingsReverts() const;
    // Replaces the revert of the same project and run mode.
    void setLogSettingsRevert(const LogSettingsRevert& revert);
    void removeLogSettingsRevert(const QString& projectPath, const QString& runMode);

    QSettings& settings() { return *settings_; }

private:
    // Writes are started and not awaited; sync() hands them to the disk at once so that a crash
    // right after a change loses nothing.
    void flush();

    std::unique_ptr<QSettings> settings_;
};

} // namespace corvane
