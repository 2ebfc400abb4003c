/*
 * Copies a fixed text and derives its look from a single-shot timer: while the timer runs,
 * restyle() shows the check mark and "Copied", otherwise the copy symbol and the accessible name.
 */
#include "views/common/copy_button.h"

#include "theme/desktop_colors.h"
#include "views/common/icons.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

namespace corvane {
namespace {
constexpr int kConfirmationMs = 1500;
} // namespace

CopyButton::CopyButton(const QString& text, const QString& what, QWidget* parent)
    : QToolButton(parent)
    , text_(text)
    , confirmation_(new QTimer(this)) {
    const QString name = QStringLiteral("Copy ") + what;
    setAccessibleName(name);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(kIconSize, kIconSize));
    confirmation_->setSingleShot(true);
    confirmation_->setInterval(kConfirmationMs);
    connect(confirmation_, &QTimer::timeout, this, &CopyButton::restyle);
    connect(this, &QToolButton::clicked, this, &CopyButton::copy);
    // The name and the timer must be in place by now, since restyle() reads both.
    restyle();
}

bool CopyButton::showsCopied() const {
    return confirmation_->isActive();
}

void CopyButton::copy() {
    QGuiApplication::clipboard()->setText(text_);
    // Started before restyle(), which asks the timer what to show; another click during the 1500
    // ms starts them over.
    confirmation_->start();
    restyle();
}

void CopyButton::changeEvent(QEvent* event) {
    // The icon is painted in a fixed colour, so a new palette needs a new icon.
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QToolButton::changeEvent(event);
}

void CopyButton::restyle() {
    const DesktopColors& colors = DesktopColors::of(*this);
    setToolTip(showsCopied() ? QStringLiteral("Copied") : accessibleName());
    setIcon(showsCopied() ? Icons::icon(Icons::Kind::check, colors.green.text, kIconSize)
                          : Icons::icon(Icons::Kind::copy, colors.grey.text, kIconSize));
}

} // namespace corvane
