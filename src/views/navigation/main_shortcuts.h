#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

namespace corvane {

// The window's own keyboard commands. Each one's keys are the platform's standard binding where Qt
// has one, plus the keys users of other tools expect.
enum class MainShortcut {
    refresh,
    showSessions,
    showHealth,
    logSettings,
    editorSettings,
    shortcutSheet,
    exportSession,
    follow,
    search,
    appearance,
    // F6 and Shift+F6: the panes of the page and the status bar, in turn.
    nextPane,
    previousPane
};

QList<QKeySequence> mainShortcutKeys(MainShortcut shortcut);
QString mainShortcutDescription(MainShortcut shortcut);

// One line of the shortcut sheet: what a key does and the keys that do it.
struct ShortcutSheetEntry {
    QString description;
    QList<QKeySequence> keys;
};

// Every shortcut of the window, the commands above and the keys the lists and dialogs handle
// themselves, in the order the sheet shows them.
std::vector<ShortcutSheetEntry> shortcutSheetEntries();

// The keys as the platform writes them, comma-separated ("F5, Ctrl+R").
QString shortcutKeysText(const QList<QKeySequence>& keys);

} // namespace corvane
