/*
 * Holds the keys and the wording of the window's commands in one place. The actions are built from
 * mainShortcutKeys and mainShortcutDescription, and shortcutSheetEntries reads the same two
 * functions, so a command's row and its binding cannot drift apart. Standard keys of the platform
 * are merged with fixed ones, so these commands have a key even where the platform names none.
 */
#include "views/navigation/main_shortcuts.h"

namespace corvane {
namespace {

// The keys of both lists, first ones first, each once.
QList<QKeySequence> merged(QList<QKeySequence> keys, const QList<QKeySequence>& more) {
    for (const QKeySequence& key : more) {
        // Only keys from the second list are checked; the first goes in as given. With {F5} and
        // {F5, Ctrl+R} the F5 is skipped and the result is {F5, Ctrl+R}. An empty sequence would
        // add a blank entry to the key text.
        if (!key.isEmpty() && !keys.contains(key)) {
            keys.append(key);
        }
    }
    return keys;
}

} // namespace

// The order matters: QAction::setShortcuts takes the first key as the primary one. The switch has
// no default label, so compilers can warn when a new command lacks its keys.
QList<QKeySequence> mainShortcutKeys(MainShortcut shortcut) {
    switch (shortcut) {
    case MainShortcut::refresh:
        return merged(QKeySequence::keyBindings(QKeySequence::Refresh),
                      {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    case MainShortcut::showSessions:
        return {QKeySequence(Qt::CTRL | Qt::Key_1)};
    case MainShortcut::showHealth:
        return {QKeySequence(Qt::CTRL | Qt::Key_2)};
    case MainShortcut::logSettings:
        // Ctrl+, first: several desktops bind the standard key to nothing.
        return merged({QKeySequence(Qt::CTRL | Qt::Key_Comma)},
                      QKeySequence::keyBindings(QKeySequence::Preferences));
    case MainShortcut::editorSettings:
        return {QKeySequence(Qt::CTRL | Qt::Key_E)};
    case MainShortcut::shortcutSheet:
        // The plain question mark can still be typed into Qt's text fields: while one has the
        // focus it claims printable keys before shortcuts are matched.
        return merged(QKeySequence::keyBindings(QKeySequence::HelpContents),
                      {QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Question)});
    case MainShortcut::exportSession:
        // Saving a file: the platform's Save (Ctrl+S where it names none), and a key of its own.
        return merged(QKeySequence::keyBindings(QKeySequence::Save),
                      {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    case MainShortcut::follow:
        return {QKeySequence(Qt::CTRL | Qt::Key_L)};
    case MainShortcut::search:
        // Ctrl+F stays first whatever the platform lists for Find, and is not repeated where the
        // platform names it too.
        return merged({QKeySequence(Qt::CTRL | Qt::Key_F)}, QKeySequence::keyBindings(QKeySequence::Find));
    case MainShortcut::appearance:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)};
    case MainShortcut::nextPane:
        return {QKeySequence(Qt::Key_F6)};
    case MainShortcut::previousPane:
        return {QKeySequence(Qt::SHIFT | Qt::Key_F6)};
    }
    // Only for a value outside the enum: an action given no keys simply has no shortcut.
    return {};
}

// Serves both as the text of the command's QAction and as its row in the shortcut sheet, so a
// change of wording shows in both.
QString mainShortcutDescription(MainShortcut shortcut) {
    switch (shortcut) {
    case MainShortcut::refresh:
        return QStringLiteral("Refresh the current page");
    case MainShortcut::showSessions:
        return QStringLiteral("Show Sessions");
    case MainShortcut::showHealth:
        return QStringLiteral("Show Health");
    case MainShortcut::logSettings:
        return QStringLiteral("Open Log Settings");
    case MainShortcut::editorSettings:
        return QStringLiteral("Choose the editor that opens source links");
    case MainShortcut::shortcutSheet:
        return QStringLiteral("Show the keyboard shortcuts");
    case MainShortcut::exportSession:
        return QStringLiteral("Export the selected session");
    case MainShortcut::follow:
        return QStringLiteral("Follow new sessions live (on or off)");
    case MainShortcut::search:
        return QStringLiteral("Search the sessions");
    case MainShortcut::appearance:
        return QStringLiteral("Choose the appearance: System, Light or Dark");
    case MainShortcut::nextPane:
        return QStringLiteral("Move to the next pane: filter bar, table, inspector, status bar; on the "
                              "health page: toolbar, charts, status bar");
    case MainShortcut::previousPane:
        return QStringLiteral("Move to the previous pane");
    }
    return {};
}

// Rows are returned in the order they are added here. Commands are listed by hand, not taken from
// the enum, so a new MainShortcut is missing from the sheet until it is added to one of these
// groups.
std::vector<ShortcutSheetEntry> shortcutSheetEntries() {
    std::vector<ShortcutSheetEntry> entries;
    for (MainShortcut shortcut :
         {MainShortcut::refresh, MainShortcut::follow, MainShortcut::showSessions, MainShortcut::showHealth,
          MainShortcut::logSettings, MainShortcut::editorSettings, MainShortcut::exportSession}) {
        entries.push_back({mainShortcutDescription(shortcut), mainShortcutKeys(shortcut)});
    }
    entries.push_back(
        {mainShortcutDescription(MainShortcut::search), mainShortcutKeys(MainShortcut::search)});
    // Keys written out in this function belong to no MainShortcut. Nothing ties such a row to the
    // code that handles the key, so the two have to be changed together. The same key may stand in
    // several rows, as Escape does, since its meaning depends on where the focus is.
    entries.push_back({QStringLiteral("Clear the search"), {QKeySequence(Qt::Key_Escape)}});
    entries.push_back({QStringLiteral("Select the previous or next session"),
                       {QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Down)}});
    for (MainShortcut shortcut : {MainShortcut::nextPane, MainShortcut::previousPane}) {
        entries.push_back({mainShortcutDescription(shortcut), mainShortcutKeys(shortcut)});
    }
    entries.push_back(
        {QStringLiteral("Open the chosen row of the inspector"), {QKeySequence(Qt::Key_Return)}});
    entries.push_back(
        {QStringLiteral("Open the focused stack frame in the editor"), {QKeySequence(Qt::Key_Return)}});
    entries.push_back({QStringLiteral("Show or hide the code beside a stack frame"),
                       {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Left)}});
    entries.push_back(
        {QStringLiteral("Move the cursor of the focused health chart"),
         {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageUp),
          QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_End)}});
    entries.push_back({QStringLiteral("Hide the health chart's cursor"), {QKeySequence(Qt::Key_Escape)}});
    entries.push_back(
        {QStringLiteral("Zoom the health chart in around its cursor, out, or back to the full range"),
         {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Minus), QKeySequence(Qt::Key_0)}});
    // The platform's own Copy keys with no fixed key merged in, so this row follows the platform
    // entirely.
    entries.push_back({QStringLiteral("Copy the selected session's summary"),
                       QKeySequence::keyBindings(QKeySequence::Copy)});
    entries.push_back({QStringLiteral("Close a dialog"), {QKeySequence(Qt::Key_Escape)}});
    entries.push_back(
        {mainShortcutDescription(MainShortcut::appearance), mainShortcutKeys(MainShortcut::appearance)});
    entries.push_back({mainShortcutDescription(MainShortcut::shortcutSheet),
                       mainShortcutKeys(MainShortcut::shortcutSheet)});
    return entries;
}

// Native text follows the platform's notation: {F5, Ctrl+R} gives "F5, Ctrl+R" on Windows, while
// macOS shows its modifier symbols. An empty list gives an empty string.
QString shortcutKeysText(const QList<QKeySequence>& keys) {
    QStringList texts;
    for (const QKeySequence& key : keys) {
        texts.append(key.toString(QKeySequence::NativeText));
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace corvane
