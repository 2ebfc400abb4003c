#pragma once

#include <QMargins>
#include <QString>

class QDialog;
class QVBoxLayout;

namespace corvane {

// The frame the tool's small dialogs share: the title, a fixed width, modal, and one column whose
// first part is `content` (laid out with the given margins); returns the column, for the buttons.
QVBoxLayout* frameDialog(QDialog& dialog, const QString& title, int width, QVBoxLayout* content,
                         const QMargins& contentMargins);

// What a click on the window beneath a shown dialog does.
enum class OutsideClick {
    ignored, // modal: the windows beneath take no input at all
    closes,  // closes the dialog as its non-destructive answer (OutsideClickCloser)
};

// Shows a framed dialog over its window without an event loop of its own (open() when modal); it
// deletes itself when closed.
void presentDialog(QDialog& dialog, OutsideClick outsideClick);

} // namespace corvane
