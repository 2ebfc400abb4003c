/*
 * Normalises a typed address and checks its form, without asking any server. The check splits the
 * address at its single @ and tests each side by its own rules, leaving at the first failure. It
 * does not trim, so text with spaces around it passes only after normalizedEmailAddress().
 */
#include "views/sign_in/email_address.h"

#include <QStringList>

namespace corvane {

namespace {

bool isLocalPartCharacter(QChar c) {
    // Needed first, because isLetterOrNumber() also accepts letters such as é.
    if (c.unicode() >= 0x80) {
        return false;
    }
    return c.isLetterOrNumber() || QStringLiteral("!#$%&'*+/=?^_`{|}~-.").contains(c);
}

bool isValidDomainLabel(const QString& label) {
    // The empty test comes first, since front() and back() need at least one character.
    if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-') {
        return false;
    }
    for (const QChar c : label) {
        if (c.unicode() >= 0x80 || !(c.isLetterOrNumber() || c == u'-')) {
            return false;
        }
    }
    return true;
}

} // namespace

QString normalizedEmailAddress(const QString& typed) {
    return typed.trimmed().toLower();
}

bool isValidEmailAddress(const QString& address) {
    if (address.size() > 254) {
        return false;
    }
    const qsizetype at = address.indexOf(u'@');
    // at is -1 without an @ and 0 when nothing precedes it; a different last index means a second
    // @. Past this point local has a first and last character to look at.
    if (at <= 0 || at != address.lastIndexOf(u'@')) {
        return false;
    }
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    if (local.size() > 64 || local.front() == u'.' || local.back() == u'.' ||
        local.contains(QStringLiteral(".."))) {
        return false;
    }
    for (const QChar c : local) {
        if (!isLocalPartCharacter(c)) {
            return false;
        }
    }
    // split() keeps empty parts: "b..com" gives "b", "" and "com" and fails on the middle one,
    // while an empty domain gives one label and fails the count.
    const QStringList labels = domain.split(u'.');
    if (labels.size() < 2) {
        return false;
    }
    for (const QString& label : labels) {
        if (!isValidDomainLabel(label)) {
            return false;
        }
    }
    // The last label names a top-level domain: never all digits.
    bool allDigits = true;
    for (const QChar c : labels.back()) {
        allDigits = allDigits && c.isDigit();
    }
    return !allDigits;
}

} // namespace corvane
