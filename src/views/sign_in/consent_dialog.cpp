/*
 * Asks for consent to the terms with a sentence whose links can be opened while the dialog stays
 * up. ConsentLinks supplies both forms of the sentence from the same two pieces, so the visible
 * and the spoken text agree.
 */
#include "views/sign_in/consent_dialog.h"

#include "views/sign_in/consent_links.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

ConsentDialog::ConsentDialog(QWidget* parent)
    : ConfirmDialog(QStringLiteral("Accept Terms & Conditions"), 300, QStringLiteral("Cancel"),
                    QStringLiteral("Accept Terms"), QMargins(16, 16, 16, 16), parent) {
    const QString before = QStringLiteral("You need to accept Corvane's ");
    const QString after = QStringLiteral(" to continue");
    auto* message = new QLabel(ConsentLinks::richText(before, after));
    message->setTextFormat(Qt::RichText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    message->setAccessibleName(ConsentLinks::plainText(before, after));
    message->setAccessibleDescription(QStringLiteral("Links: Terms & Conditions, Privacy Policy"));
    connect(message, &QLabel::linkActivated, this, &ConsentLinks::open);
    content()->addWidget(message);
}

ConsentDialog* showConsentDialog(QWidget* parent) {
    // The dialog belongs to the top-level window, not to the widget that asked; a null parent is
    // allowed and gives a dialog without an owner.
    auto* dialog = new ConsentDialog(parent ? parent->window() : nullptr);
    dialog->present();
    return dialog;
}

} // namespace corvane
