#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QWidget>

namespace corvane {

// Has screen readers read every widget of class Widget through Interface (made from the widget),
// for a custom-drawn widget whose parts Qt cannot know. Call it from Widget's constructor: the
// factory is installed once, before the first interface is asked for.
template <class Widget, class Interface> void useAccessibleInterface() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (object && object->isWidgetType() &&
                className == QLatin1String(Widget::staticMetaObject.className())) {
                return new Interface(static_cast<QWidget*>(object));
            }
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace corvane
