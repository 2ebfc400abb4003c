#pragma once

#include "theme/theme.h"

#include <QByteArray>
#include <QObject>
#include <QPalette>

#include <functional>

namespace corvane {

// Tells when the operating system switches between light and dark while the tool runs. Qt 6.5 and
// later report the colour scheme; older ones send a theme change to every window, after which the
// platform's palette is read again.
class SystemAppearanceWatcher : public QObject {
    Q_OBJECT
public:
    using PaletteSource = std::function<QPalette()>;

    // initial: the appearance found at start. override: CORVANE_THEME's value ("light" or "dark" pin
    // the appearance; anything else is ignored). source reads the platform's palette (tests pass
    // their own).
    SystemAppearanceWatcher(Appearance initial, QByteArray override, PaletteSource source = platformPalette,
                            QObject* parent = nullptr);

    Appearance appearance() const { return appearance_; }

    // The platform's own palette, read from under the application palette that our theme sets; ours
    // is put back before this returns.
    static QPalette platformPalette();

Q_SIGNALS:
    void appearanceChanged(corvane::Appearance appearance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recheck();

    Appearance appearance_;
    QByteArray override_;
    PaletteSource source_;
    bool recheckQueued_ = false;
};

} // namespace corvane
