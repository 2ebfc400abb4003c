/*
 * Puts a Done button below the content column and routes reject() into accept(), so leaving with
 * Esc ends with the same accepted result as pressing the button.
 */
#include "views/dialogs/done_dialog.h"

#include "views/dialogs/dialog_frame.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

DoneDialog::DoneDialog(const QString& title, int width, const QMargins& contentMargins, QWidget* parent)
    : QDialog(parent)
    , content_(new QVBoxLayout) {
    // frameDialog() returns the layout that the button row joins below the content column.
    QVBoxLayout* layout = frameDialog(*this, title, width, content_, contentMargins);

    auto* buttons = new QDialogButtonBox;
    buttons->setContentsMargins(16, 8, 16, 16);
    QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void DoneDialog::present(OutsideClick outsideClick) {
    presentDialog(*this, outsideClick);
}

void DoneDialog::reject() {
    // The one way out is "Done"; Esc and the window's close button take it too.
    accept();
}

} // namespace corvane
