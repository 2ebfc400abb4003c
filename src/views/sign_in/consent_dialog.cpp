#include "views/sign_in/consent_dialog.h"

#include "views/sign_in/consent_links.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

ConsentDialog::ConsentDialog(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Accept Terms & Conditions"));
    setFixedWidth(300);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString before = QStringLiteral("You need to accept Corvane's ");
    const QString after = QStringLiteral(" to continue");
    auto* message = new QLabel(ConsentLinks::richText(before, after));
    message->setTextFormat(Qt::RichText);
    message->setWordWrap(true);
    message->setContentsMargins(16, 16, 16, 16);
    message->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    message->setAccessibleName(ConsentLinks::plainText(before, after));
    message->setAccessibleDescription(QStringLiteral("Links: Terms & Conditions, Privacy Policy"));
    connect(message, &QLabel::linkActivated, this, &ConsentLinks::open);
    layout->addWidget(message);

    // "Cancel", then the default "Accept Terms" right-most, whatever order the desktop's button box
    // would choose.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 16);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    accept_ = new QPushButton(QStringLiteral("Accept Terms"));
    cancel->setAutoDefault(false);
    accept_->setDefault(true);
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(accept_);
    layout->addLayout(buttons);
    setTabOrder(message, cancel);
    setTabOrder(cancel, accept_);
}

void showConsentDialog(QWidget* parent, std::function<void(bool)> onResult) {
    auto* dialog = new ConsentDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes after the dialog has closed, so onResult may open or rebuild other views.
    QObject::connect(dialog, &QDialog::finished, dialog, [onResult = std::move(onResult)](int result) {
        if (onResult) {
            onResult(result == QDialog::Accepted);
        }
    });
    dialog->open();
}

} // namespace corvane
