#include "views/navigation/system_appearance_watcher.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QTimer>

namespace corvane {

SystemAppearanceWatcher::SystemAppearanceWatcher(Appearance initial, QByteArray override,
                                                 PaletteSource source, QObject* parent)
    : QObject(parent)
    , appearance_(initial)
    , override_(std::move(override))
    , source_(std::move(source)) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            &SystemAppearanceWatcher::recheck);
#endif
    // A theme change reaches every window; the filter on the application sees each of them.
    qApp->installEventFilter(this);
}

QPalette SystemAppearanceWatcher::platformPalette() {
    // An application palette with no roles of its own resolves to the platform's. No event loop runs
    // in between, so nothing is drawn without ours.
    const QPalette ours = QGuiApplication::palette();
    QApplication::setPalette(QPalette());
    const QPalette platform = QGuiApplication::palette();
    QApplication::setPalette(ours);
    return platform;
}

bool SystemAppearanceWatcher::eventFilter(QObject* watched, QEvent* event) {
    // Once for all the windows that are told.
    if (event->type() == QEvent::ThemeChange && !recheckQueued_) {
        recheckQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            recheckQueued_ = false;
            recheck();
        });
    }
    return QObject::eventFilter(watched, event);
}

void SystemAppearanceWatcher::recheck() {
    if (override_ == "light" || override_ == "dark") {
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    const Appearance now = scheme == Qt::ColorScheme::Unknown ? Theme::systemAppearance(source_(), override_)
                           : scheme == Qt::ColorScheme::Dark  ? Appearance::dark
                                                              : Appearance::light;
#else
    const Appearance now = Theme::systemAppearance(source_(), override_);
#endif
    if (now == appearance_) {
        return;
    }
    appearance_ = now;
    Q_EMIT appearanceChanged(now);
}

} // namespace corvane
