#pragma once

#include <QString>
#include <QUrl>

namespace corvane {

// The pages of the outside service that hosts our terms; the form and the consent dialog link the
// same two.
struct ConsentLinks {
    static QUrl termsAndConditions() { return QUrl(QStringLiteral("https://terms.corvane.dev/terms")); }
    static QUrl privacyPolicy() { return QUrl(QStringLiteral("https://terms.corvane.dev/privacy")); }

    // before + "Terms & Conditions" + " and " + "Privacy Policy" + after as rich text, both links
    // underlined in the palette's link colour.
    static QString richText(const QString& before, const QString& after);
    // The same sentence as plain text, for screen readers.
    static QString plainText(const QString& before, const QString& after);
    // Opens a link of the sentence with the system's handler for web addresses; a failure to open it
    // is ignored, the user can still read the text.
    static void open(const QString& link);
};

} // namespace corvane
