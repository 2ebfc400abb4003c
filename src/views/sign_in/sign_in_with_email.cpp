#include "views/sign_in/sign_in_with_email.h"

#include "accounts/email_address.h"
#include "accounts/email_auth_controller.h"
#include "business/app_state.h"
#include "protocol/account/endpoints/client.h"
#include "theme/desktop_colors.h"
#include "views/common/plain_label.h"
#include "views/sign_in/consent_checks.h"
#include "views/sign_in/consent_dialog.h"
#include "views/sign_in/sign_in_fonts.h"
#include "views/sign_in/sign_in_form_states.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace corvane {

// A line of small red text under a field. An absent error is an empty line: the line's height is
// always kept, so the form does not jump when an error appears. The field's accessible description
// carries the error too, so a screen reader reads it with the field.
class SignInWithEmail::ErrorLabel : public PlainLabel {
public:
    // The label keeps the field pointer but does not own it; a null field is accepted and then
    // only the text is shown.
    explicit ErrorLabel(QLineEdit* field)
        : field_(field) {
        // The font has to be set before the height is taken, because the next line measures the
        // smaller font. With a 10 pt base the text is 8.8 pt; a base sized in pixels has no point
        // size and gives 8 pt.
        setFont(SignInFonts::smallBody(font()));
        setFixedHeight(QFontMetrics(font()).height());
        recolour();
    }

    void setError(const QString& error) {
        setText(error);
        if (field_) {
            field_->setAccessibleDescription(error);
        }
    }
    // QLabel::clear() is not virtual. Called through a QLabel pointer it would remove the text
    // alone and leave the old error in the field's accessible description, so the error labels are
    // held as ErrorLabel pointers.
    void clear() { setError({}); }

protected:
    void changeEvent(QEvent* event) override {
        // A palette change, such as a switch between light and dark, may bring another red, so it
        // is looked up again.
        if (event->type() == QEvent::PaletteChange) {
            recolour();
        }
        QLabel::changeEvent(event);
    }

private:
    void recolour() {
        const QColor red = DesktopColors::of(*this).red.text;
        QPalette p = palette();
        // setPalette() itself raises another PaletteChange event, which leads back here through
        // changeEvent(). The comparison ends that circle: on the second pass the colour already
        // matches and nothing is set.
        if (p.color(QPalette::WindowText) != red) {
            p.setColor(QPalette::WindowText, red);
            setPalette(p);
        }
    }

    QLineEdit* field_;
};

namespace {

QLineEdit* textField(const QString& label, QLineEdit::EchoMode echo = QLineEdit::Normal) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setEchoMode(echo);
    return field;
}

// Outside a dialog a push button starts with autoDefault off and passes Enter on to its parent.
// The key would then reach keyPressEvent() and press the state's main button, so that Enter on
// "Back" would send the form.
QPushButton* button(const QString& text) {
    auto* b = new QPushButton(text);
    // Enter on a focused button presses that button; elsewhere in the form it presses the default.
    b->setAutoDefault(true);
    return b;
}

// left buttons (with gaps), flexible space, the default button.
QWidget* row(std::initializer_list<QPushButton*> left, QPushButton* main, int gap = 8) {
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool first = true;
    // The gap goes before each left button except the first. Two buttons give button, 8 px,
    // button, stretch, main; a single one gives no gap at all.
    for (QPushButton* b : left) {
        if (!first) {
            layout->addSpacing(gap);
        }
        layout->addWidget(b);
        first = false;
    }
    layout->addStretch(1);
    layout->addWidget(main);
    // Enter pressed in a field does not use this flag: keyPressEvent() asks defaultButton(). The
    // button passed as main therefore has to be the one defaultButton() returns for the same
    // state.
    main->setDefault(true);
    return w;
}

} // namespace

SignInWithEmail::SignInWithEmail(AppState& state, account::Client& client, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , client_(client)
    , emailAuth_(std::make_shared<EmailAuthController>(client.modules.auth))
    , column_(new QVBoxLayout(this))
    , consent_(new ConsentChecks(state))
    , nameRow_(new QWidget)
    , confirmEmailText_(new PlainLabel(
          QStringLiteral("Please check your email. We have sent you a code to verify your address.")))
    , confirmResetText_(new PlainLabel(
          QStringLiteral("Please check your email. We have sent you a code to verify your account.")))
    , firstName_(textField(QStringLiteral("First name")))
    , lastName_(textField(QStringLiteral("Last name")))
    , email_(textField(QStringLiteral("Email")))
    , password_(textField(QStringLiteral("Password"), QLineEdit::Password))
    , code_(textField(QString()))
    , userNameError_(new ErrorLabel(firstName_))
    , lastNameError_(new ErrorLabel(lastName_))
    , emailError_(new ErrorLabel(email_))
    , passwordError_(new ErrorLabel(password_))
    , codeError_(new ErrorLabel(code_))
    , haveAccount_(button(QStringLiteral("I Have An Account Already")))
    , createAccount_(button(QStringLiteral("Create Account")))
    , toForgotPassword_(button(QStringLiteral("Reset Password")))
    , toCreateAccount_(button(QStringLiteral("Create Account")))
    , signIn_(button(QStringLiteral("Sign In")))
    , forgotBack_(button(QStringLiteral("Back")))
    , requestReset_(button(QStringLiteral("Reset Password")))
    , confirmEmailBack_(button(QStringLiteral("Back")))
    , verifyEmail_(button(QStringLiteral("Verify Email")))
    , confirmResetBack_(button(QStringLiteral("Back")))
    , resetAndSignIn_(button(QStringLiteral("Sign In"))) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    password_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // A hint for on-screen keyboards only: what is typed is not filtered.
    code_->setInputMethodHints(Qt::ImhDigitsOnly);
    code_->setAccessibleName(QStringLiteral("Verification code"));
    for (QLabel* text : {confirmEmailText_, confirmResetText_}) {
        text->setWordWrap(true);
    }

    auto* names = new QHBoxLayout(nameRow_);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(12);
    for (auto [field, error] : {std::pair<QLineEdit*, QLabel*>{firstName_, userNameError_},
                                std::pair<QLineEdit*, QLabel*>{lastName_, lastNameError_}}) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(field);
        column->addWidget(error);
        names->addLayout(column, 1);
    }

    createAccountButtons_ = row({haveAccount_}, createAccount_);
    signInButtons_ = row({toForgotPassword_, toCreateAccount_}, signIn_);
    forgotPasswordButtons_ = row({forgotBack_}, requestReset_);
    confirmEmailButtons_ = row({confirmEmailBack_}, verifyEmail_);
    confirmResetButtons_ = row({confirmResetBack_}, resetAndSignIn_);

    // Editing a field clears its own error, however the text changed: typed, pasted, or set by a
    // screen reader (which emits no textEdited).
    connect(firstName_, &QLineEdit::textChanged, this, [this] { userNameError_->clear(); });
    connect(lastName_, &QLineEdit::textChanged, this, [this] { lastNameError_->clear(); });
    connect(email_, &QLineEdit::textChanged, this, [this] { emailError_->clear(); });
    connect(password_, &QLineEdit::textChanged, this, [this] { passwordError_->clear(); });
    connect(code_, &QLineEdit::textChanged, this, [this] { codeError_->clear(); });
    connect(haveAccount_, &QPushButton::clicked, this, [this] { setPage(Page::signIn); });
    connect(createAccount_, &QPushButton::clicked, this, &SignInWithEmail::createAccount);
    connect(toForgotPassword_, &QPushButton::clicked, this, [this] { setPage(Page::forgotPassword); });
    connect(toCreateAccount_, &QPushButton::clicked, this, [this] { setPage(Page::createAccount); });
    connect(signIn_, &QPushButton::clicked, this, &SignInWithEmail::signIn);
    for (QPushButton* back : {forgotBack_, confirmEmailBack_, confirmResetBack_}) {
        connect(back, &QPushButton::clicked, this, [this] { setPage(Page::signIn); });
    }
    connect(requestReset_, &QPushButton::clicked, this, &SignInWithEmail::initiatePasswordReset);
    // The mailing-list choice is the one ticked at the moment of the press.
    connect(verifyEmail_, &QPushButton::clicked, this,
            [this] { validateAccount(state_.joinMailingListProvider.get()); });
    connect(resetAndSignIn_, &QPushButton::clicked, this, &SignInWithEmail::resetPassword);

    // Every block once, in the order of SignInBlock, each under a space the state sets.
    auto* buttonRows = new QWidget;
    auto* rows = new QVBoxLayout(buttonRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (QWidget* r : {createAccountButtons_, signInButtons_, forgotPasswordButtons_, confirmEmailButtons_,
                       confirmResetButtons_}) {
        rows->addWidget(r);
    }
    blocks_ = {consent_, nameRow_,    confirmEmailText_, confirmResetText_, code_,     codeError_,
               email_,   emailError_, password_,         passwordError_,    buttonRows};
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        spaces_[i] = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        column_->addSpacerItem(spaces_[i]);
        column_->addWidget(blocks_[i]);
    }
    column_->addStretch(1);
    // One Tab order for every state, top to bottom: what a state hides, Tab skips.
    QList<QWidget*> order{consent_->termsBox(),
                          consent_->termsText(),
                          consent_->mailingListBox(),
                          firstName_,
                          lastName_,
                          code_,
                          email_,
                          password_};
    for (QPushButton* b : buttonRows->findChildren<QPushButton*>()) {
        order << b;
    }
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    rebuild();
}

// Destroying the form turns the QPointer held by a running operation into null. The operation
// itself goes on to its next check, with its own share of the controller.
SignInWithEmail::~SignInWithEmail() = default;

QPushButton* SignInWithEmail::defaultButton() const {
    switch (page_) {
    case Page::createAccount:
        return createAccount_;
    case Page::signIn:
        return signIn_;
    case Page::forgotPassword:
        return requestReset_;
    case Page::confirmEmail:
        return verifyEmail_;
    case Page::confirmPasswordReset:
        return resetAndSignIn_;
    }
    // Reached only for a value outside the enumeration. A new state needs a case here, in
    // buttonRow() and in rebuild().
    return nullptr;
}

QWidget* SignInWithEmail::buttonRow(Page page) const {
    switch (page) {
    case Page::createAccount:
        return createAccountButtons_;
    case Page::signIn:
        return signInButtons_;
    case Page::forgotPassword:
        return forgotPasswordButtons_;
    case Page::confirmEmail:
        return confirmEmailButtons_;
    case Page::confirmPasswordReset:
        return confirmResetButtons_;
    }
    return nullptr;
}

void SignInWithEmail::keyPressEvent(QKeyEvent* event) {
    // Enter in a field (a line edit passes it on after its own returnPressed), on a check box or on
    // the form presses the default button; a focused button takes Enter itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // While a request runs the main button is disabled, so a second Enter cannot start the
        // same request again.
        if (QPushButton* main = defaultButton(); main && main->isEnabled()) {
            main->click();
        }
        // Accepted even when nothing was pressed, so that Enter does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Walks the focus chain, which is a ring through the whole window, until it finds a line edit or
// is back at the form. If the state shows no field, the focus stays where it is.
void SignInWithEmail::focusFirstField() {
    QWidget* w = this;
    while ((w = w->nextInFocusChain()) != this) {
        // The ancestor test keeps out fields elsewhere in the window. isVisibleTo(this) asks
        // whether the field would be visible once the form is, so the search also works before the
        // window is shown.
        if (qobject_cast<QLineEdit*>(w) && w->isVisibleTo(this) && isAncestorOf(w)) {
            w->setFocus();
            return;
        }
    }
}

void SignInWithEmail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A form built before its window was shown has no focus yet: the cursor starts in its first field.
    QWidget* focused = window()->focusWidget();
    // Focus already inside the form is left alone, so hiding and showing the form again does not
    // move the cursor.
    if (!focused || !isAncestorOf(focused)) {
        focusFirstField();
    }
}

// Asking for the current state does nothing. The enabled flag is not changed here but applied
// again by rebuild(), so a caller may set the state and the flag in either order.
void SignInWithEmail::setPage(Page page) {
    if (page_ != page) {
        page_ = page;
        rebuild();
    }
}

void SignInWithEmail::setFormEnabled(bool enabled) {
    // Remembered for rebuild(), which may bring in buttons that the search below cannot find yet.
    enabled_ = enabled;
    for (QLineEdit* field : {firstName_, lastName_, email_, password_, code_}) {
        field->setEnabled(enabled);
    }
    // Finds only buttons that are already children of the form. A row becomes one when its state
    // is first laid out; the fields are listed by name above and do not depend on that.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setEnabled(enabled);
    }
    // Moving to the reset state starts nothing, so it stays possible while a sign-in runs.
    toForgotPassword_->setEnabled(true);
}

void SignInWithEmail::rebuild() {
    // The widgets are kept (they hold what was typed) and stay in their places; a state only shows
    // its blocks, with its own spacing, as its row of signInFormState says.
    QWidget* focused = focusWidget();
    const SignInFormState& shown = signInFormState(page_);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        spaces_[i]->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        blocks_[i]->hide();
    }
    for (const auto& [block, spaceAbove] : shown.blocks) {
        const auto i = static_cast<std::size_t>(block);
        spaces_[i]->changeSize(0, spaceAbove, QSizePolicy::Minimum, QSizePolicy::Fixed);
        blocks_[i]->show();
    }
    for (Page page : {Page::createAccount, Page::signIn, Page::forgotPassword, Page::confirmEmail,
                      Page::confirmPasswordReset}) {
        buttonRow(page)->setVisible(page == page_);
    }
    column_->invalidate();
    code_->setPlaceholderText(shown.codePlaceholder);
    password_->setPlaceholderText(shown.passwordPlaceholder);
    password_->setAccessibleName(password_->placeholderText());
    // Focus that was on a widget now hidden goes to the first field of the new state.
    if (!focused || !focused->isVisibleTo(this)) {
        focusFirstField();
    }
    setFormEnabled(enabled_);
}

// Used both for the checks and for the calls, so the text that was checked is the text that is
// sent.
QString SignInWithEmail::email() const {
    return normalizedEmail(email_->text());
}

namespace {

const QString invalidEmail = QStringLiteral("Invalid email");

// Password lengths count the characters as typed, not UTF-16 units and without trimming.
qsizetype characterCount(const QString& text) {
    // A character outside the basic plane takes two UTF-16 units but counts once here: four emoji
    // are 8 units and 4 characters, too few for a password. A combining mark counts as a character
    // of its own.
    return text.toUcs4().size();
}

} // namespace

// Checks run from the top field down and stop at the first failure, so one press adds one error
// and the form stays usable.
void SignInWithEmail::signIn() {
    if (!isValidEmail(email())) {
        emailError_->setError(invalidEmail);
        return;
    }
    if (characterCount(password_->text()) < 8) {
        passwordError_->setError(QStringLiteral("Minimum 8 characters"));
        return;
    }
    // Has to come before the coroutine starts. A QCoro task runs at once up to its first real
    // wait; if it finished there, a later disabling would undo its re-enabling and lock the form.
    setFormEnabled(false);
    runSignIn(QPointer<SignInWithEmail>(this), emailAuth_, email(), password_->text());
}

QCoro::Task<> SignInWithEmail::runSignIn(QPointer<SignInWithEmail> self,
                                         std::shared_ptr<EmailAuthController> auth, QString email,
                                         QString password) {
    const std::string address = email.toStdString();
    const std::string secret = password.toStdString();
    std::string unusableKey;
    const std::shared_ptr<UserInfo> user = co_await auth->signIn(address, secret, &unusableKey);
    if (!self) {
        co_return;
    }
    if (!user) {
        // The password was right when the service sent a key, however unusable.
        self->passwordError_->setError(unusableKey.empty() ? QStringLiteral("Incorrect password")
                                                           : QString::fromStdString(unusableKey));
        self->setFormEnabled(true);
    }
    // Signed in: the form stays disabled until the session's notice replaces the page.
}

void SignInWithEmail::createAccount() {
    const QString userName = firstName_->text().trimmed();
    if (userName.isEmpty()) {
        userNameError_->setError(QStringLiteral("Please enter a user name"));
        return;
    }
    if (!isValidEmail(email())) {
        emailError_->setError(invalidEmail);
        return;
    }
    const qsizetype length = characterCount(password_->text());
    if (length < 8) {
        passwordError_->setError(QStringLiteral("Minimum 8 characters"));
        return;
    }
    if (length > 32) {
        passwordError_->setError(QStringLiteral("Maximum 32 characters"));
        return;
    }
    if (!state_.acceptTermsProvider.get()) {
        // On finished, not accepted: the dialog has closed by then, so the form may rebuild.
        ConsentDialog* consent = showConsentDialog(this);
        connect(consent, &QDialog::finished, this, [this](int result) {
            if (result == QDialog::Accepted) {
                state_.acceptTermsProvider.set(true);
                createAccount();
            }
        });
        return;
    }
    setFormEnabled(false);
    runCreateAccount(QPointer<SignInWithEmail>(this), emailAuth_, userName, email(), password_->text());
}

QCoro::Task<> SignInWithEmail::runCreateAccount(QPointer<SignInWithEmail> self,
                                                std::shared_ptr<EmailAuthController> auth, QString userName,
                                                QString email, QString password) {
    const std::string name = userName.toStdString();
    const std::string address = email.toStdString();
    const std::string secret = password.toStdString();
    const bool requested = co_await auth->createAccountRequest(name, address, secret);
    if (!self) {
        co_return;
    }
    self->setFormEnabled(true);
    // A refused request shows nothing: the service tells no reason.
    if (requested) {
        self->setPage(Page::confirmEmail);
    }
}

void SignInWithEmail::validateAccount(bool joinMailingList) {
    if (code_->text().isEmpty()) {
        codeError_->setError(QStringLiteral("Enter your code"));
        return;
    }
    setFormEnabled(false);
    // The address and password are still in the fields from the creation step. The password is
    // needed because a confirmed account is signed in by a second call. The client goes along as a
    // pointer, since the coroutine must not reach it through a form that may be gone.
    runValidateAccount(QPointer<SignInWithEmail>(this), emailAuth_, &client_, email(), code_->text(),
                       password_->text(), joinMailingList);
}

QCoro::Task<> SignInWithEmail::runValidateAccount(QPointer<SignInWithEmail> self,
                                                  std::shared_ptr<EmailAuthController> auth,
                                                  account::Client* client, QString email, QString code,
                                                  QString password, bool joinMailingList) {
    const std::string address = email.toStdString();
    const std::string verificationCode = code.toStdString();
    const std::shared_ptr<UserInfo> created = co_await auth->validateAccount(address, verificationCode);
    if (!self) {
        co_return;
    }
    if (!created) {
        self->codeError_->setError(QStringLiteral("Incorrect code"));
        self->setFormEnabled(true);
        co_return;
    }
    const std::string secret = password.toStdString();
    const std::shared_ptr<UserInfo> user = co_await auth->signIn(address, secret);
    // The form is tested only inside this branch. A user who is signed in while the form has
    // already gone must still get to the mailing-list step below.
    if (!user) {
        if (self) {
            self->setPage(Page::createAccount);
            self->setFormEnabled(true);
        }
        co_return;
    }
    // The account client lives for the whole run, so the join is sent even when the form has already
    // been replaced by the home page. A failed join is not shown: the account stays signed in.
    if (joinMailingList) {
        try {
            co_await client->mailingList.join();
        } catch (...) {
        }
    }
}

void SignInWithEmail::initiatePasswordReset() {
    if (!isValidEmail(email())) {
        // Under the e-mail field of the sign-in state, where it shows after "Back".
        emailError_->setError(invalidEmail);
        return;
    }
    setFormEnabled(false);
    runInitiatePasswordReset(QPointer<SignInWithEmail>(this), emailAuth_, email());
}

QCoro::Task<> SignInWithEmail::runInitiatePasswordReset(QPointer<SignInWithEmail> self,
                                                        std::shared_ptr<EmailAuthController> auth,
                                                        QString email) {
    const std::string address = email.toStdString();
    // The answer is not looked at: it would tell who has an account.
    co_await auth->initiatePasswordReset(address);
    if (!self) {
        co_return;
    }
    self->setPage(Page::confirmPasswordReset);
    self->setFormEnabled(true);
}

void SignInWithEmail::resetPassword() {
    if (characterCount(password_->text()) < 8) {
        passwordError_->setError(QStringLiteral("Min 8 characters"));
        return;
    }
    setFormEnabled(false);
    // The address is not part of the reset call; it is passed for the sign-in that follows.
    runResetPassword(QPointer<SignInWithEmail>(this), emailAuth_, email(), code_->text(), password_->text());
}

QCoro::Task<> SignInWithEmail::runResetPassword(QPointer<SignInWithEmail> self,
                                                std::shared_ptr<EmailAuthController> auth, QString email,
                                                QString code, QString password) {
    const std::string verificationCode = code.toStdString();
    const std::string secret = password.toStdString();
    const bool reset = co_await auth->resetPassword(verificationCode, secret);
    if (!self) {
        co_return;
    }
    if (!reset) {
        self->codeError_->setError(QStringLiteral("Incorrect code"));
        self->setFormEnabled(true);
        co_return;
    }
    const std::string address = email.toStdString();
    const std::shared_ptr<UserInfo> user = co_await auth->signIn(address, secret);
    // Nothing is left to do if the form has gone or the user is signed in. Past this line the
    // password has been changed but the sign-in failed, so the form returns to its sign-in state.
    if (!self || user) {
        co_return;
    }
    // The last-name field keeps its text.
    for (QLineEdit* field : {self->code_, self->password_, self->email_, self->firstName_}) {
        field->clear();
    }
    self->setPage(Page::signIn);
    self->setFormEnabled(true);
}

} // namespace corvane
