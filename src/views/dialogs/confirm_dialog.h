#pragma once

#include "views/dialogs/dialog_frame.h"

#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace corvane {

// A modal dialog that asks: a title, a fixed width, a content column and two buttons, the
// non-destructive answer and the default one right-most. Either button closes it (rejected() and
// accepted(), then finished()); Esc and the window's close button give the non-destructive answer,
// and so does a click outside it where it is presented so.
// DoneDialog is its one-button sibling for dialogs that only show something.
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, int width, const QString& cancelText, const QString& acceptText,
                  const QMargins& contentMargins, QWidget* parent);

    // The content column: blocks take the full width, 8 pixels apart.
    QVBoxLayout* content() const { return content_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* acceptButton() const { return accept_; }

    // Shows the dialog over its window (no event loop of its own); it deletes itself when closed,
    // after finished().
    void present(OutsideClick outsideClick = OutsideClick::ignored);

private:
    QVBoxLayout* content_;
    QWidget* buttonRow_;
    QPushButton* cancel_;
    QPushButton* accept_;
};

} // namespace corvane
