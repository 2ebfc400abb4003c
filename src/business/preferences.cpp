/*
 * Stores the tool's choices in one QSettings object, which the constructors bind either to the
 * user's native store or to an INI file. Each setter ends in flush(), so a change is synced before
 * the setter returns. Values that belong to a project sit under a group name plus the encoded
 * project path, and temporary log settings changes each fill a group of their own with several
 * fields. Getters turn absent or unusable values into an empty result or a default, and where it
 * matters they keep "never stored" apart from "stored as empty".
 */
#include "business/preferences.h"

#include <QUrl>
#include <QVariant>

namespace corvane {
namespace {
// These strings are the keys in the stored settings: changing one leaves the values users already
// have unread. The names ending in Group are prefixes that projectKey completes with a project
// path.
const QString kProjects = QStringLiteral("projects");
const QString kCurrentProjectPath = QStringLiteral("current_project_path");
const QString kWindowGeometry = QStringLiteral("window/geometry");
const QString kSessionSplitter = QStringLiteral("sessions/splitter");
const QString kSessionColumnWidths = QStringLiteral("sessions/column_widths");
const QString kHealthSpan = QStringLiteral("health/span");
const QString kThemeMode = QStringLiteral("appearance/theme");
const QString kSessionFilterGroup = QStringLiteral("session_filter");
const QString kSessionFollowGroup = QStringLiteral("session_follow");
const QString kEditorKind = QStringLiteral("editor/kind");
const QString kEditorCustomCommand = QStringLiteral("editor/custom_command");
const QString kServerPathPrefixGroup = QStringLiteral("editor_path_mapping");
const QString kHealthAutoRefreshGroup = QStringLiteral("health_auto_refresh");

// A project path as one key: the settings formats read '/' and '\\' as group separators.
QString projectKey(const QString& projectPath, const QString& group = kSessionFilterGroup) {
    // Percent-encoding turns "/srv/shop" into "%2Fsrv%2Fshop", so the key is
    // "session_filter/%2Fsrv%2Fshop" with one separator only. The encoded text is plain ASCII,
    // which makes fromLatin1 lossless.
    return group + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(projectPath));
}
} // namespace

Preferences::Preferences()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Corvane"), QStringLiteral("corvane-gui"))) {}

Preferences::Preferences(const QString& iniFilePath)
    : settings_(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat)) {}

std::optional<QStringList> Preferences::projects() const {
    // A missing key gives nullopt, so a caller can tell a list that was never stored from one the
    // user has emptied.
    if (!settings_->contains(kProjects)) {
        return std::nullopt;
    }
    const QVariant value = settings_->value(kProjects);
    // The key exists but holds an invalid value, which is how an empty list reads back.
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
        // Removing the key makes currentProjectPath() return nullopt again; a stored empty string
        // would read back as a path that is set.
        settings_->remove(kCurrentProjectPath);
    }
    flush();
}

QByteArray Preferences::windowGeometry() const {
    return settings_->value(kWindowGeometry).toByteArray();
}

void Preferences::setWindowGeometry(const QByteArray& geometry) {
    settings_->setValue(kWindowGeometry, geometry);
    flush();
}

QByteArray Preferences::sessionSplitterState() const {
    return settings_->value(kSessionSplitter).toByteArray();
}

void Preferences::setSessionSplitterState(const QByteArray& state) {
    settings_->setValue(kSessionSplitter, state);
    flush();
}

QList<int> Preferences::sessionColumnWidths() const {
    QList<int> widths;
    // Stored as text; anything that is not a whole positive number drops the whole list.
    for (const QString& text : settings_->value(kSessionColumnWidths).toStringList()) {
        bool ok = false;
        const int width = text.toInt(&ok);
        if (!ok || width <= 0) {
            return {};
        }
        widths.append(width);
    }
    return widths;
}

// Written as decimal texts, the form sessionColumnWidths() parses: {120, 80} becomes "120", "80".
// A width of 0 in the list would make the whole list read back empty.
void Preferences::setSessionColumnWidths(const QList<int>& widths) {
    QStringList texts;
    for (int width : widths) {
        texts.append(QString::number(width));
    }
    settings_->setValue(kSessionColumnWidths, texts);
    flush();
}

std::optional<QString> Preferences::healthSpan() const {
    if (!settings_->contains(kHealthSpan)) {
        return std::nullopt;
    }
    return settings_->value(kHealthSpan).toString();
}

void Preferences::setHealthSpan(const QString& name) {
    settings_->setValue(kHealthSpan, name);
    flush();
}

std::optional<QString> Preferences::themeMode() const {
    const QString name = settings_->value(kThemeMode).toString();
    // Only these three names are passed on, so callers need no case for other text in the store;
    // an absent key reads as an empty string and also ends in nullopt.
    if (name == QLatin1String("system") || name == QLatin1String("light") || name == QLatin1String("dark")) {
        return name;
    }
    return std::nullopt;
}

void Preferences::setThemeMode(const QString& name) {
    settings_->setValue(kThemeMode, name);
    flush();
}

std::optional<Preferences::SessionFilterChoices>
Preferences::sessionFilterChoices(const QString& projectPath) const {
    const QString key = projectKey(projectPath);
    if (!settings_->contains(key)) {
        return std::nullopt;
    }
    // An empty list reads back invalid: nothing chosen.
    const QStringList chosen = settings_->value(key).toStringList();
    // The values are positional and must follow the member order open, slow, error of
    // SessionFilterChoices. Words other than these three are ignored.
    return SessionFilterChoices{chosen.contains(QStringLiteral("open")),
                                chosen.contains(QStringLiteral("slow")),
                                chosen.contains(QStringLiteral("error"))};
}

void Preferences::setSessionFilterChoices(const QString& projectPath, const SessionFilterChoices& choices) {
    QStringList chosen;
    if (choices.open) {
        chosen.append(QStringLiteral("open"));
    }
    if (choices.slow) {
        chosen.append(QStringLiteral("slow"));
    }
    if (choices.error) {
        chosen.append(QStringLiteral("error"));
    }
    // Written even when nothing is chosen: the key then exists, and sessionFilterChoices() returns
    // three false values instead of nullopt.
    settings_->setValue(projectKey(projectPath), chosen);
    flush();
}

bool Preferences::sessionFollow(const QString& projectPath) const {
    // The same project path under a different group, so this switch and the filter choices of one
    // project do not overwrite each other.
    return settings_->value(projectKey(projectPath, kSessionFollowGroup), false).toBool();
}

void Preferences::setSessionFollow(const QString& projectPath, bool on) {
    settings_->setValue(projectKey(projectPath, kSessionFollowGroup), on);
    flush();
}

EditorChoice Preferences::editorChoice() const {
    EditorChoice choice;
    // An absent key gives an empty string, which goes through the same lookup as a stored id;
    // value_or supplies the default when the lookup finds no kind.
    choice.kind = editorKindFromId(settings_->value(kEditorKind).toString().toStdString())
                      .value_or(EditorKind::visualStudioCode);
    choice.customCommand = settings_->value(kEditorCustomCommand).toString().toStdString();
    return choice;
}

void Preferences::setEditorChoice(const EditorChoice& choice) {
    // The preset's text id is stored, not the enum's number, so reordering EditorKind does not
    // change what a stored choice means.
    settings_->setValue(kEditorKind, QString::fromUtf8(editorPreset(choice.kind).id));
    settings_->setValue(kEditorCustomCommand, QString::fromStdString(choice.customCommand));
    flush();
}

QString Preferences::serverPathPrefix(const QString& projectPath) const {
    return settings_->value(projectKey(projectPath, kServerPathPrefixGroup)).toString();
}

void Preferences::setServerPathPrefix(const QString& projectPath, const QString& prefix) {
    // No mapping is kept as no key, which reads back as the same empty string.
    if (prefix.isEmpty()) {
        settings_->remove(projectKey(projectPath, kServerPathPrefixGroup));
    } else {
        settings_->setValue(projectKey(projectPath, kServerPathPrefixGroup), prefix);
    }
    flush();
}

bool Preferences::healthAutoRefresh(const QString& projectPath) const {
    return settings_->value(projectKey(projectPath, kHealthAutoRefreshGroup), false).toBool();
}

void Preferences::setHealthAutoRefresh(const QString& projectPath, bool on) {
    settings_->setValue(projectKey(projectPath, kHealthAutoRefreshGroup), on);
    flush();
}

namespace {
const QString kLogSettingsRevertGroup = QStringLiteral("log_settings_reverts");

QString revertKey(const QString& projectPath, const QString& runMode) {
    // The encoded path cannot contain '|', since percent-encoding turns it into %7C, so the first
    // '|' always ends the path. "/srv/shop" in "production" gives
    // "log_settings_reverts/%2Fsrv%2Fshop|production".
    return projectKey(projectPath, kLogSettingsRevertGroup) + u'|' + runMode;
}
} // namespace

QList<Preferences::LogSettingsRevert> Preferences::logSettingsReverts() const {
    QList<LogSettingsRevert> out;
    // Another process (corvane-cli, a second window) may have changed them since.
    settings_->sync();
    // Group nesting is state of the shared QSettings object, changed here even though the method
    // is const. Every beginGroup needs its endGroup, or later reads and writes would land under
    // this prefix.
    settings_->beginGroup(kLogSettingsRevertGroup);
    const QStringList keys = settings_->childGroups();
    // The key only serves to enter the group. Path and run mode come from the fields inside, so
    // the encoding never has to be undone.
    for (const QString& key : keys) {
        settings_->beginGroup(key);
        LogSettingsRevert r;
        r.projectPath = settings_->value(QStringLiteral("project_path")).toString();
        r.projectName = settings_->value(QStringLiteral("project_name")).toString();
        r.runMode = settings_->value(QStringLiteral("run_mode")).toString();
        r.raisedAtMs = settings_->value(QStringLiteral("raised_at_ms")).toLongLong();
        // A missing due time has to stay empty: toLongLong() would turn it into 0, a moment long
        // past, and the revert would look due at once.
        if (settings_->contains(QStringLiteral("revert_at_ms"))) {
            r.revertAtMs = settings_->value(QStringLiteral("revert_at_ms")).toLongLong();
        }
        r.before = settings_->value(QStringLiteral("before")).toByteArray();
        r.after = settings_->value(QStringLiteral("after")).toByteArray();
        r.summary = settings_->value(QStringLiteral("summary")).toString();
        settings_->endGroup();
        // A half-written entry (no path or settings) is of no use to anyone: skipped, not guessed.
        if (!r.projectPath.isEmpty() && !r.runMode.isEmpty() && !r.before.isEmpty() && !r.after.isEmpty()) {
            out.append(r);
        }
    }
    settings_->endGroup();
    return out;
}

void Preferences::setLogSettingsRevert(const LogSettingsRevert& r) {
    // Clears the whole group first. Otherwise, when a timed record is replaced by one without a
    // due time, the old revert_at_ms would survive and be read as part of the new record.
    settings_->remove(revertKey(r.projectPath, r.runMode));
    settings_->beginGroup(revertKey(r.projectPath, r.runMode));
    settings_->setValue(QStringLiteral("project_path"), r.projectPath);
    settings_->setValue(QStringLiteral("project_name"), r.projectName);
    settings_->setValue(QStringLiteral("run_mode"), r.runMode);
    settings_->setValue(QStringLiteral("raised_at_ms"), r.raisedAtMs);
    if (r.revertAtMs) {
        settings_->setValue(QStringLiteral("revert_at_ms"), *r.revertAtMs);
    }
    settings_->setValue(QStringLiteral("before"), r.before);
    settings_->setValue(QStringLiteral("after"), r.after);
    settings_->setValue(QStringLiteral("summary"), r.summary);
    // Closed before flush() so that the next caller's keys are again read from the top level.
    settings_->endGroup();
    flush();
}

void Preferences::removeLogSettingsRevert(const QString& projectPath, const QString& runMode) {
    // The key names a group, and QSettings removes a group together with all fields in it; when
    // there is no such entry, nothing changes.
    settings_->remove(revertKey(projectPath, runMode));
    flush();
}

void Preferences::flush() {
    // sync() also loads what other processes have written meanwhile, so values read after a setter
    // may include their changes.
    settings_->sync();
}

} // namespace corvane
