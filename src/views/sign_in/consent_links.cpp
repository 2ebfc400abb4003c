/*
 * Builds the consent sentence in two forms, as markup with links and as plain text, from the same
 * two halves, and opens a link that was clicked.
 */
#include "views/sign_in/consent_links.h"

#include <QDesktopServices>

namespace corvane {

QString ConsentLinks::richText(const QString& before, const QString& after) {
    const auto anchor = [](const QUrl& url, const QString& text) {
        // The two-argument arg() fills both places in one pass, so a sequence such as %20 in the
        // encoded address is not mistaken for another placeholder.
        return QStringLiteral("<a href=\"%1\" style=\"text-decoration: underline\">%2</a>")
            .arg(url.toString(QUrl::FullyEncoded), text.toHtmlEscaped());
    };
    return before.toHtmlEscaped() + anchor(termsAndConditions(), QStringLiteral("Terms & Conditions")) +
           QStringLiteral(" and ") + anchor(privacyPolicy(), QStringLiteral("Privacy Policy")) +
           after.toHtmlEscaped();
}

QString ConsentLinks::plainText(const QString& before, const QString& after) {
    return before + QStringLiteral("Terms & Conditions and Privacy Policy") + after;
}

void ConsentLinks::open(const QString& link) {
    QDesktopServices::openUrl(QUrl(link));
}

} // namespace corvane
