#pragma once

#include <QString>

namespace corvane {

// The address every sign-in action sends: surrounding white space removed, lower case.
QString normalizedEmailAddress(const QString& typed);

// A syntax check of an address as the form sends it: one "@" between a local part of the usual
// unquoted characters (dots neither first, last nor doubled) and a domain of at least two labels
// of letters, digits and inner hyphens. Length limits as mail servers apply them (64 / 254).
bool isValidEmailAddress(const QString& address);

} // namespace corvane
