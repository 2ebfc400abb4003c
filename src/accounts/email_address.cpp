#include "accounts/email_address.h"

#include <QRegularExpression>

namespace corvane {

QString normalizedEmail(const QString& typed) {
    return typed.trimmed().toLower();
}

bool isValidEmail(const QString& email) {
    // The address form that web forms accept for type "email".
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
                       "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

} // namespace corvane
