#pragma once

#include <QWidget>

class QLabel;

namespace corvane {

class AppState;
class SignInWithEmail;
namespace account {
class Client;
}

// Shown instead of the home page while no account is signed in: the e-mail form on a panel
// "Sign in to Corvane", centred over our background picture.
class SignInPage : public QWidget {
    Q_OBJECT
public:
    SignInPage(AppState& state, account::Client& client, QWidget* parent = nullptr);

    SignInWithEmail* form() const { return form_; }

    // Says on the panel that a sign-in lasts only for this run, because no credential store can keep
    // the account key.
    void setSignInNotRemembered(bool notRemembered);
    QLabel* notRememberedNotice() const { return notRemembered_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SignInWithEmail* form_;
    QLabel* notRemembered_;
};

} // namespace corvane
