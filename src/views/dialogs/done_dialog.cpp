#include "views/dialogs/done_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

DoneDialog::DoneDialog(const QString& title, int width, const QMargins& contentMargins, QWidget* parent)
    : QDialog(parent)
    , content_(new QVBoxLayout) {
    setWindowTitle(title);
    setFixedWidth(width);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content_->setContentsMargins(contentMargins);
    content_->setSpacing(8);
    layout->addLayout(content_);

    auto* buttons = new QDialogButtonBox;
    buttons->setContentsMargins(16, 8, 16, 16);
    QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void DoneDialog::present() {
    setAttribute(Qt::WA_DeleteOnClose);
    open();
}

void DoneDialog::reject() {
    // The one way out is "Done"; Esc and the window's close button take it too.
    accept();
}

} // namespace corvane
