#pragma once

class QWidget;

namespace corvane {

class DoneDialog;
struct EditorChoice;

// "Failed to Open Visual Studio Code" (or the chosen editor): what to install or set up, and "Done".
// Shown over parent's window; a click outside it closes it too. Returns the dialog, which deletes
// itself when closed.
DoneDialog* showEditorFailure(QWidget* parent, const EditorChoice& editor);

} // namespace corvane
