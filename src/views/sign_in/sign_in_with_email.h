#pragma once

#include "views/sign_in/sign_in_form_states.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace corvane {

class AppState;
class ConsentChecks;
class EmailAuthController;
namespace account {
class Client;
}

// The e-mail sign-in form, in five states: creating an account, confirming it with the mailed
// code, signing in, asking for a password-reset code and setting a new password. What is typed
// stays when the state changes. A successful sign-in registers the user with the account session;
// the form never leaves by itself, the root view replaces it when the session notifies.
class SignInWithEmail : public QWidget {
    Q_OBJECT
public:
    SignInWithEmail(AppState& state, account::Client& client, QWidget* parent = nullptr);
    ~SignInWithEmail() override;

    // The button Enter presses in the current state (the right-most one).
    QPushButton* defaultButton() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void focusFirstField();
    using Page = SignInFormPage;
    class ErrorLabel;

    void setPage(Page page);
    void setFormEnabled(bool enabled);
    void rebuild();
    QWidget* buttonRow(Page page) const;
    QString email() const;

    void createAccount();
    void signIn();
    void initiatePasswordReset();
    void validateAccount(bool joinMailingList);
    void resetPassword();

    static QCoro::Task<> runSignIn(QPointer<SignInWithEmail> self, std::shared_ptr<EmailAuthController> auth,
                                   QString email, QString password);
    static QCoro::Task<> runCreateAccount(QPointer<SignInWithEmail> self,
                                          std::shared_ptr<EmailAuthController> auth, QString userName,
                                          QString email, QString password);
    static QCoro::Task<> runValidateAccount(QPointer<SignInWithEmail> self,
                                            std::shared_ptr<EmailAuthController> auth,
                                            account::Client* client, QString email, QString code,
                                            QString password, bool joinMailingList);
    static QCoro::Task<> runInitiatePasswordReset(QPointer<SignInWithEmail> self,
                                                  std::shared_ptr<EmailAuthController> auth, QString email);
    static QCoro::Task<> runResetPassword(QPointer<SignInWithEmail> self,
                                          std::shared_ptr<EmailAuthController> auth, QString email,
                                          QString code, QString password);

    AppState& state_;
    account::Client& client_;
    // Shared with running operations, which may outlive the form.
    std::shared_ptr<EmailAuthController> emailAuth_;

    Page page_ = Page::createAccount;
    bool enabled_ = true;

    QVBoxLayout* column_;
    // Indexed by SignInBlock: each block and the space above it.
    std::array<QWidget*, static_cast<std::size_t>(SignInBlock::buttons) + 1> blocks_{};
    std::array<QSpacerItem*, static_cast<std::size_t>(SignInBlock::buttons) + 1> spaces_{};
    ConsentChecks* consent_;
    QWidget* nameRow_;
    QLabel* confirmEmailText_;
    QLabel* confirmResetText_;

    QLineEdit* firstName_;
    QLineEdit* lastName_;
    QLineEdit* email_;
    QLineEdit* password_;
    QLineEdit* code_;
    ErrorLabel* userNameError_;
    ErrorLabel* lastNameError_;
    ErrorLabel* emailError_;
    ErrorLabel* passwordError_;
    ErrorLabel* codeError_;

    // One row of buttons per state; each state's right-most button is its default.
    QWidget* createAccountButtons_;
    QPushButton* haveAccount_;
    QPushButton* createAccount_;
    QWidget* signInButtons_;
    QPushButton* toForgotPassword_;
    QPushButton* toCreateAccount_;
    QPushButton* signIn_;
    QWidget* forgotPasswordButtons_;
    QPushButton* forgotBack_;
    QPushButton* requestReset_;
    QWidget* confirmEmailButtons_;
    QPushButton* confirmEmailBack_;
    QPushButton* verifyEmail_;
    QWidget* confirmResetButtons_;
    QPushButton* confirmResetBack_;
    QPushButton* resetAndSignIn_;
};

} // namespace corvane
