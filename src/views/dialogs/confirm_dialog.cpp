#include "views/dialogs/confirm_dialog.h"

#include "views/dialogs/dialog_frame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

ConfirmDialog::ConfirmDialog(const QString& title, int width, const QString& cancelText,
                             const QString& acceptText, const QMargins& contentMargins, QWidget* parent)
    : QDialog(parent)
    , content_(new QVBoxLayout)
    , buttonRow_(new QWidget)
    , cancel_(new QPushButton(cancelText))
    , accept_(new QPushButton(acceptText)) {
    QVBoxLayout* layout = frameDialog(*this, title, width, content_, contentMargins);

    // Laid out here rather than by a button box, which would put them in the desktop's order.
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(16, 0, 16, 16);
    cancel_->setAutoDefault(false);
    accept_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(accept_);
    layout->addWidget(buttonRow_);
}

void ConfirmDialog::present(OutsideClick outsideClick) {
    // The content was filled in after the buttons were made: placed anew, the buttons come after it
    // for Tab, left to right.
    layout()->removeWidget(buttonRow_);
    buttonRow_->setParent(nullptr);
    buttonRow_->setParent(this);
    layout()->addWidget(buttonRow_);
    accept_->setDefault(true); // a new parent forgets it
    presentDialog(*this, outsideClick);
}

} // namespace corvane
