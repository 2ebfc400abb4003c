#include "platforms/child_environment.h"

#include "shared/corvane_password.h"

namespace corvane {

QProcessEnvironment childEnvironment(const QProcessEnvironment& own) {
    QProcessEnvironment child = own;
    const QStringList names = own.keys();
    for (const QString& name : names) {
        if (isPasswordVariable(name.toStdString())) {
            child.remove(name);
        }
    }
    return child;
}

} // namespace corvane
