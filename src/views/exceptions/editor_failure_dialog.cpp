/*
 * Builds a DoneDialog whose title and message are both worded for the given editor choice, adds
 * the message as a wrapping label, and presents the dialog before handing it back to the caller.
 */
#include "views/exceptions/editor_failure_dialog.h"

#include "extensions/editor_command.h"
#include "views/common/plain_label.h"
#include "views/dialogs/done_dialog.h"

#include <QVBoxLayout>

namespace corvane {

DoneDialog* showEditorFailure(QWidget* parent, const EditorChoice& editor) {
    auto* dialog = new DoneDialog(QString::fromStdString(editorFailureTitle(editor)), 500,
                                  QMargins(16, 16, 16, 0), parent);
    auto* text = new PlainLabel(QString::fromStdString(editorFailureText(editor)));
    text->setWordWrap(true);
    dialog->content()->addWidget(text);
    dialog->present(OutsideClick::closes);
    return dialog;
}

} // namespace corvane
