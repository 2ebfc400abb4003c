#pragma once

#include <QString>

namespace corvane {

// The address every e-mail action sends: the typed text without surrounding white space, in lower
// case.
QString normalizedEmail(const QString& typed);

// A plain address syntax check of a normalised address: a local part of the usual characters, "@",
// and a host name of dot-separated labels (letters, digits, inner hyphens, at most 63 each).
bool isValidEmail(const QString& email);

} // namespace corvane
