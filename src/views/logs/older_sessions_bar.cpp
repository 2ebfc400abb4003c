#include "views/logs/older_sessions_bar.h"

#include "business/failure_kind.h"
#include "state/async_value.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvane {
namespace {

const QString kLoad = QStringLiteral("Load older sessions");
const QString kLoading = QStringLiteral("Loading older sessions\u2026");

// The first line of the error, as the error page would name it.
QString failureText(const std::exception_ptr& error) {
    if (classifyFailure(error) == FailureKind::couldNotConnect) {
        return QStringLiteral("Failed to connect");
    }
    const QString text = QString::fromStdString(errorText(error)).trimmed();
    const QString first = text.section(u'\n', 0, 0);
    return first.isEmpty() ? QStringLiteral("Some exception happened") : first;
}

} // namespace

OlderSessionsBar::OlderSessionsBar(QWidget* parent)
    : QWidget(parent)
    , button_(new QPushButton(kLoad))
    , line_(new QLabel) {
    setAccessibleName(QStringLiteral("Older sessions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(10);
    button_->setAccessibleName(kLoad);
    button_->setToolTip(
        QStringLiteral("The next 100 sessions before the oldest one shown, with the same filter"));
    button_->setAutoDefault(false);
    // As wide as its text, also while the line beside it is empty.
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button_, &QPushButton::clicked, this, &OlderSessionsBar::loadRequested);
    line_->setTextFormat(Qt::PlainText);
    line_->setWordWrap(true); // a long error stays readable in a narrow column
    line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(button_);
    row->addWidget(line_, 1);
    row->addStretch(0);
    // As high with the button gone (the end) as with it: the table above does not jump.
    setMinimumHeight(button_->sizeHint().height() + row->contentsMargins().top() +
                     row->contentsMargins().bottom());
    restyle();
}

QString OlderSessionsBar::lineText(const OlderSessions& status, std::size_t loaded) {
    switch (status.phase) {
    case OlderSessions::Phase::more:
        return status.pages == 0 ? QString() : QStringLiteral("%1 sessions loaded").arg(loaded);
    case OlderSessions::Phase::loading:
        return kLoading;
    case OlderSessions::Phase::failed:
        return QStringLiteral("Older sessions could not be loaded: %1. Press \u201c%2\u201d to try again.")
            .arg(failureText(status.error), kLoad);
    case OlderSessions::Phase::none:
        return QStringLiteral("No older sessions (%1 loaded)").arg(loaded);
    }
    return {};
}

void OlderSessionsBar::setStatus(const OlderSessions& status, std::size_t loaded) {
    phase_ = status.phase;
    const bool loading = status.phase == OlderSessions::Phase::loading;
    // The button keeps the focus while a page loads (a disabled one would hand it on), so paging back
    // by keyboard is one key press per page; a press meanwhile does nothing.
    button_->setText(loading ? kLoading : kLoad);
    button_->setAccessibleName(loading ? kLoading : kLoad);
    button_->setVisible(status.phase != OlderSessions::Phase::none);
    const QString text = lineText(status, loaded);
    line_->setText(text);
    line_->setAccessibleName(text);
    line_->setToolTip(status.phase == OlderSessions::Phase::failed
                          ? QString::fromStdString(errorText(status.error))
                          : QString());
    line_->setVisible(!text.isEmpty());
    restyle();
}

void OlderSessionsBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void OlderSessionsBar::restyle() {
    QPalette palette = line_->palette();
    const QColor colour = phase_ == OlderSessions::Phase::failed ? DesktopColors::of(*this).red.text
                                                                 : Theme::mutedText(this->palette());
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        line_->setPalette(palette);
    }
}

} // namespace corvane
