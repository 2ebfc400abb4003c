/*
 * Lays out the status bar and keeps it in step with the application state. The run mode travels in
 * a circle: a choice in the drop-down is written to the state, whose change signal calls refresh,
 * which selects the matching item. The project, the connection's configuration and the account
 * session each have a signal that updates their part of the bar. The sign-out button and the
 * sign-in notice exist only when a session is given, so code that touches them has to allow for
 * null.
 */
#include "views/navigation/project_selector.h"

#include "accounts/session_manager.h"
#include "business/app_state.h"
#include "business/config_handler.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "util/text.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/dialogs/project_manager_dialog.h"
#include "views/navigation/appearance_menu.h"
#include "views/navigation/log_settings_status.h"
#include "views/navigation/main_shortcuts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace corvane {

ProjectSelector::ProjectSelector(AppState& state, SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , runMode_(new QComboBox)
    , projectName_(new PlainLabel)
    , session_(session)
    , unencryptedSecret_(new PlainLabel) {
    setFixedHeight(36);
    setAccessibleName(QStringLiteral("Status bar"));
    auto* row = new QHBoxLayout(this);
    // The one pixel at the top keeps the children off the dividing line that paintEvent draws at y
    // 0.
    row->setContentsMargins(16, 1, 0, 0);
    row->setSpacing(0);
    auto* runModeLabel = new PlainLabel(QStringLiteral("Run mode:"));
    runModeLabel->setBuddy(runMode_);
    row->addWidget(runModeLabel);
    row->addSpacing(8);
    runMode_->setAccessibleName(QStringLiteral("Run mode"));
    runMode_->setFixedWidth(140);
    runMode_->view()->setTextElideMode(Qt::ElideRight);
    row->addWidget(runMode_);
    row->addSpacing(16);
    auto* manage = new QPushButton(QStringLiteral("Manage Projects"));
    manage->setAutoDefault(false);
    row->addWidget(manage);
    row->addSpacing(16);
    projectName_->setFont(Theme::titleSmall(font()));
    row->addWidget(projectName_);
    row->addSpacing(16);
    row->addWidget(unencryptedSecret_);
    row->addSpacing(16);
    row->addWidget(new LogSettingsStatus(state_));
    row->addStretch(1);
    auto* appearance = new QToolButton;
    appearance->setText(QStringLiteral("Appearance"));
    // Built from the same functions that supply the command's description and keys, so the tooltip
    // follows when a binding changes.
    appearance->setToolTip(mainShortcutDescription(MainShortcut::appearance) + QStringLiteral(" (") +
                           shortcutKeysText(mainShortcutKeys(MainShortcut::appearance)) +
                           QStringLiteral(")"));
    appearance->setAutoRaise(true);
    appearance->setPopupMode(QToolButton::InstantPopup);
    appearance->setMenu(new AppearanceMenu(state_, appearance));
    row->addWidget(appearance);
    row->addSpacing(8);
    // Without a session both pointers stay null. They are created together, which is why recolour
    // can test one for both.
    if (session_) {
        notRemembered_ = new PlainLabel(QStringLiteral("Sign-in not remembered"));
        notRemembered_->setToolTip(QStringLiteral(
            "No credential store is reachable: you will have to sign in again when the tool starts next."));
        row->addWidget(notRemembered_);
        row->addSpacing(16);
        signOut_ = new QToolButton;
        signOut_->setText(QStringLiteral("Sign out"));
        signOut_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        signOut_->setAutoRaise(true);
        row->addWidget(signOut_);
        row->addSpacing(8);
        // Started, not awaited: the session's notice brings the sign-in page; a failure (no service)
        // keeps the user signed in, as before the click.
        connect(signOut_, &QToolButton::clicked, this, [this] { session_->signOutDevice(); });
        connect(session_, &SessionManager::changed, this, &ProjectSelector::showRememberedState);
        // The signal covers later changes; this sets the notice for the state the session is in
        // now.
        showRememberedState();
    }
    // Has to follow the session block: the sign-out icon and the notice's colour are set here, and
    // are skipped while the button does not exist.
    recolour();

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // refresh can select an item without writing the run mode back to the state.
    connect(runMode_, &QComboBox::activated, this, [this](int index) {
        // The stored run mode, not its label.
        state_.runModeProvider.set(runMode_->itemData(index).toString().toStdString());
    });
    connect(manage, &QPushButton::clicked, this, [this] { showProjectManagerDialog(state_, window()); });
    connect(&state_.projectProvider, &CellBase::changed, this, &ProjectSelector::refresh);
    connect(&state_.runModeProvider, &CellBase::changed, this, &ProjectSelector::refresh);
    connect(&state_.projectConfigProvider, &CellBase::changed, this,
            &ProjectSelector::showConnectionSecurity);
    // Neither provider has signalled yet, so the bar is filled once by hand with what the state
    // already holds.
    refresh();
    showConnectionSecurity();
}

void ProjectSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Theme::divider(palette()));
    p.drawLine(0, 0, width(), 0);
}

void ProjectSelector::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The name's font is derived from the bar's and set explicitly, so it would not follow a
        // change of font by itself.
        projectName_->setFont(Theme::titleSmall(font()));
    }
    if (event->type() == QEvent::PaletteChange) {
        // The label colours and the icon are fixed when set. recolour changes the palettes of
        // child labels and not this widget's own, so it does not trigger this event again.
        recolour();
    }
    QWidget::changeEvent(event);
}

// Brings the project name and the drop-down in line with the state. With no project the name is
// empty and the list of modes too, so the drop-down is cleared and nothing is selected.
void ProjectSelector::refresh() {
    const ProjectPtr project = state_.projectProvider.get();
    projectName_->setText(project ? PlainLabel::shown(QString::fromStdString(project->name)) : QString());
    QStringList modes;
    if (project) {
        for (const std::string& mode : project->runModes) {
            modes.append(QString::fromStdString(mode));
        }
    }
    QStringList shown;
    for (int i = 0; i < runMode_->count(); ++i) {
        // Compares the stored run modes, not the labels, whose first letter may have been changed
        // for display.
        shown.append(runMode_->itemData(i).toString());
    }
    // Items are only replaced when the project's run modes differ: this also runs while the
    // drop-down is still handling the choice that changed the run mode.
    if (shown != modes) {
        // Clearing moves the current index, and the first item added to an empty box becomes
        // current. Listeners are spared these passing states; the block ends with this scope,
        // before the real selection is made below.
        const QSignalBlocker block(runMode_);
        runMode_->clear();
        for (const QString& mode : modes) {
            // The label is for reading; the run mode as the project spells it travels as item
            // data, which is what gets compared, looked up and written to the state.
            runMode_->addItem(QString::fromStdString(firstToUpperCase(mode.toStdString())), mode);
        }
    }
    // A run mode the project has no configuration for selects nothing.
    runMode_->setCurrentIndex(runMode_->findData(QString::fromStdString(state_.runModeProvider.get())));
}

void ProjectSelector::recolour() {
    // Starts from the label's own palette so that its other colours are kept and just the text
    // turns orange.
    QPalette warning = unencryptedSecret_->palette();
    warning.setColor(QPalette::WindowText, DesktopColors::of(*this).orange.text);
    unencryptedSecret_->setPalette(warning);
    // No session, so there is neither a button nor a notice to colour.
    if (!signOut_) {
        return;
    }
    signOut_->setIcon(Icons::icon(Icons::Kind::signOut, palette().color(QPalette::ButtonText), 16));
    QPalette p = notRemembered_->palette();
    p.setColor(QPalette::WindowText, DesktopColors::of(*this).orange.text);
    notRemembered_->setPalette(p);
}

// Said for as long as the connection lasts; the next connection decides afresh.
void ProjectSelector::showConnectionSecurity() {
    const std::shared_ptr<ConfigHandler> config = state_.projectConfigProvider.get();
    // The two arms differ in type, so the conditional makes a temporary optional, and the const
    // reference keeps it alive to the end of the function. No configuration counts as no host.
    const std::optional<std::string>& host = config ? config->unencryptedSecretHost() : std::nullopt;
    if (!host) {
        // Emptied as well as hidden, so that no text, spoken name or tooltip naming the former
        // host is left behind.
        unencryptedSecret_->clear();
        unencryptedSecret_->setAccessibleName(QString());
        unencryptedSecret_->setToolTip(QString());
        unencryptedSecret_->hide();
        return;
    }
    const QString name = QString::fromStdString(*host);
    unencryptedSecret_->setText(QStringLiteral("Secret sent unencrypted to ") + name);
    const QString warning = QString::fromStdString(ConfigHandler::unencryptedSecretWarning(*host));
    // The visible text is kept short to fit the bar; a screen reader gets the full warning
    // instead.
    unencryptedSecret_->setAccessibleName(warning);
    unencryptedSecret_->setToolTip(plainToolTip(
        warning +
        QStringLiteral(": anyone on the network between can read it. Use https for this insights server.")));
    unencryptedSecret_->show();
}

void ProjectSelector::showRememberedState() {
    // Needs a session: both ways in, the constructor's call and the session's signal, exist only
    // inside the block that checks for one.
    notRemembered_->setVisible(!session_->isSignInRemembered());
}

} // namespace corvane
