#pragma once

class QWidget;

namespace corvane {

class DoneDialog;

// Opens the sheet of every keyboard shortcut over the window (modal, "Done" or Esc closes it, and it
// deletes itself then).
DoneDialog* showShortcutSheet(QWidget* parent);

} // namespace corvane
