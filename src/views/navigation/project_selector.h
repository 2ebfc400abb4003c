#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace corvane {

class AppState;
class SessionManager;

// The status bar under the main page: the run mode, the project manager, the current project and
// "Sign out" of the account session (absent without a session). It says so when the credential
// store could not keep the sign-in, and when the connection sends the service secret unencrypted to
// another machine.
class ProjectSelector : public QWidget {
    Q_OBJECT
public:
    explicit ProjectSelector(AppState& state, SessionManager* session = nullptr, QWidget* parent = nullptr);

    QToolButton* signOutButton() const { return signOut_; }
    QLabel* notRememberedNotice() const { return notRemembered_; }
    QLabel* unencryptedSecretNotice() const { return unencryptedSecret_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void recolour();
    void showRememberedState();
    void showConnectionSecurity();

    AppState& state_;
    QComboBox* runMode_;
    QLabel* projectName_;
    SessionManager* session_;
    QToolButton* signOut_ = nullptr;
    QLabel* notRemembered_ = nullptr;
    QLabel* unencryptedSecret_;
};

} // namespace corvane
