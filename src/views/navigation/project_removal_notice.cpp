/*
 * Shows one line of text for each removed project held in the application state, and hides itself
 * when there are none. Changes to that list drive it: showRemovals rebuilds the whole text, sets
 * the visibility and raises an accessibility alert. The dismiss button changes nothing here
 * directly but asks the state, so the bar goes away once the state reports an empty list. Colours
 * baked into the icons are renewed by restyle, while the background is looked up at each paint.
 */
#include "views/navigation/project_removal_notice.h"

#include "business/app_state.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "util/text.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/dialogs/project_manager_dialog.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace corvane {
namespace {
constexpr int kIconSize = 16;
} // namespace

ProjectRemovalNotice::ProjectRemovalNotice(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , icon_(new PlainLabel)
    , text_(new PlainLabel)
    , dismiss_(new QToolButton) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(8);
    icon_->setFixedSize(kIconSize, kIconSize);
    row->addWidget(icon_, 0, Qt::AlignTop);
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text_, 1);
    auto* manage = new QPushButton(QStringLiteral("Manage Projects"));
    manage->setAutoDefault(false);
    row->addWidget(manage, 0, Qt::AlignTop);
    dismiss_->setAutoRaise(true);
    dismiss_->setAccessibleName(QStringLiteral("Dismiss"));
    dismiss_->setToolTip(QStringLiteral("Dismiss"));
    row->addWidget(dismiss_, 0, Qt::AlignTop);

    connect(manage, &QPushButton::clicked, this, [this] { showProjectManagerDialog(state_, window()); });
    connect(dismiss_, &QToolButton::clicked, this, [this] { state_.dismissProjectRemovals(); });
    connect(&state_.projectRemovalsProvider, &CellBase::changed, this, &ProjectRemovalNotice::showRemovals);
    restyle();
    // The signal reports later changes; removals already in the list when the bar is built are
    // picked up here.
    showRemovals();
}

QString ProjectRemovalNotice::text() const {
    return text_->text();
}

void ProjectRemovalNotice::showRemovals() {
    QStringList lines;
    for (const ProjectRemoval& removal : state_.projectRemovalsProvider.get()) {
        // The failure text is trimmed so that a line break at its end cannot push the run mode
        // onto a line of its own: "no file" plus a newline still reads "no file (run mode: ...".
        lines << QString::fromStdString(removal.projectName) +
                     QStringLiteral(" was removed from the list: ") +
                     QString::fromStdString(removal.failure).trimmed() + QStringLiteral(" (run mode: ") +
                     QString::fromStdString(firstToUpperCase(removal.runMode)) + u')';
    }
    text_->setText(PlainLabel::shown(lines.join(u'\n')));
    setAccessibleName(QStringLiteral("Projects removed"));
    // Read back from the label, so the spoken description is the same text as the one on screen.
    setAccessibleDescription(text_->text());
    setVisible(!lines.isEmpty());
    // Comes after the text, description and visibility are set, so a screen reader that reacts to
    // the alert finds the new content. Each change that leaves the list non-empty is announced
    // again, with all its lines.
    if (!lines.isEmpty()) {
        // Announced, not only shown: a screen reader user would otherwise miss it.
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void ProjectRemovalNotice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor tint = DesktopColors::of(*this).red.text;
    // One tenth opaque, so the window's own background shows through and the text keeps its
    // contrast.
    tint.setAlphaF(0.1);
    p.fillRect(rect(), tint);
    p.setPen(Theme::divider(palette()));
    // The bottom pixel row, which parts the bar from what lies below it.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void ProjectRemovalNotice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // The pixmap and the icon hold the colours they were made with and would keep the old
        // appearance's shades. Setting them does not touch this widget's palette, so it cannot
        // lead back here.
        restyle();
    }
    QWidget::changeEvent(event);
}

void ProjectRemovalNotice::restyle() {
    icon_->setPixmap(Icons::pixmap(Icons::Kind::error, DesktopColors::of(*this).red.text, kIconSize));
    dismiss_->setIcon(Icons::icon(Icons::Kind::close, palette().color(QPalette::ButtonText), kIconSize));
}

} // namespace corvane
