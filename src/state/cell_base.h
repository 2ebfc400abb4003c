#pragma once

#include <QObject>

namespace corvane {

// The non-template half of every cell: moc cannot handle templates, so the change signal lives here.
class CellBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // Emitted after the value really changed; watchers re-read the value.
    void changed();
};

} // namespace corvane
