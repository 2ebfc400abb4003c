#pragma once

#include <QProcessEnvironment>

namespace corvane {

// The environment for a program the tool starts (the editor): the tool's own, minus every variable
// that carries a password or the service secret. An editor runs extensions and language servers
// that have no business with them.
QProcessEnvironment
childEnvironment(const QProcessEnvironment& own = QProcessEnvironment::systemEnvironment());

} // namespace corvane
