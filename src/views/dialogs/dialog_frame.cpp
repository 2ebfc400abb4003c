/*
 * Builds and shows small dialogs in two steps: the caller adds its buttons to the column from
 * frameDialog(), then presentDialog() shows the dialog and returns at once.
 */
#include "views/dialogs/dialog_frame.h"

#include "views/dialogs/outside_click_closer.h"

#include <QDialog>
#include <QVBoxLayout>

namespace corvane {

QVBoxLayout* frameDialog(QDialog& dialog, const QString& title, int width, QVBoxLayout* content,
                         const QMargins& contentMargins) {
    dialog.setWindowTitle(title);
    dialog.setFixedWidth(width);
    dialog.setModal(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content->setContentsMargins(contentMargins);
    content->setSpacing(8);
    layout->addLayout(content);
    return layout;
}

void presentDialog(QDialog& dialog, OutsideClick outsideClick) {
    // The dialog must be on the heap.
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    if (outsideClick == OutsideClick::ignored) {
        dialog.open();
        return;
    }
    new OutsideClickCloser(dialog);
    // Undoes the modality set by frameDialog(), which would block clicks on the window beneath.
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace corvane
