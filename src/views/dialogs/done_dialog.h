#pragma once

#include "views/dialogs/dialog_frame.h"

#include <QDialog>

class QVBoxLayout;

namespace corvane {

// A modal dialog that only shows something: a title, a fixed width, a content column and one
// button, "Done", the default. Esc acts as "Done"; a click outside does nothing, or closes it too
// where it is presented so.
class DoneDialog : public QDialog {
    Q_OBJECT
public:
    DoneDialog(const QString& title, int width, const QMargins& contentMargins, QWidget* parent);

    // The content column: blocks take the full width, 8 pixels apart.
    QVBoxLayout* content() const { return content_; }

    // Shows the dialog over its window (no event loop of its own); it deletes itself when closed.
    void present(OutsideClick outsideClick = OutsideClick::ignored);

public Q_SLOTS:
    void reject() override;

private:
    QVBoxLayout* content_;
};

} // namespace corvane
