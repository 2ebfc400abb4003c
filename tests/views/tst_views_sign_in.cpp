/*
 * Drives the sign-in page as a user would, with typing, key presses and clicks, and checks the
 * form's state, the server's printed lines, the app's providers and the keyring entry. The tests
 * that need a server build their own Flow, call startUp and then work on the form it returns.
 * Codes travel through the server's output: a test sends a request, waits for the line with the
 * code and types it back into the form. Changes that depend on a reply are awaited with the QTRY
 * macros, while changes the form makes by itself are compared at once. Output of earlier steps has
 * to be drained before a test can claim that a step sent nothing.
 */
#include "accounts/credential_store.h"
#include "theme/desktop_colors.h"
#include "views/navigation/corvane_gui_app.h"
#include "views/navigation/home.h"
#include "views/navigation/project_selector.h"
#include "views/navigation/sign_in_background.h"
#include "views/navigation/sign_in_page.h"
#include "views/sign_in/consent_checks.h"
#include "views/sign_in/consent_dialog.h"
#include "views/sign_in/sign_in_form_states.h"
#include "views/sign_in/sign_in_with_email.h"

#include "sign_in_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace corvane;
using namespace views_test;

// Qt Test runs the private slots as tests in the order of declaration, and a slot with a _data
// partner once per row. A helper slot must therefore stay out of that section, as openUrl does.
class TestSignIn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this by name after each test and each data row, also after a failed one. A
    // test that stops halfway may leave the dark theme on or a dialog open, and both would carry
    // over into the next test.
    void cleanup() {
        Theme::apply(Appearance::light);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w) && w->isVisible()) {
                w->close();
            }
        }
        // Runs the events that closing the dialogs has queued before the next test starts.
        QTest::qWait(0);
    }

    // The source column is the part of the picture, in picture coordinates, that fills the target
    // without distortion. The cut is centred, so what is left over is split evenly between the two
    // sides.
    void backgroundCoversTheTarget_data() {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("target");
        QTest::addColumn<QRectF>("source");
        // Both sizes have the ratio 1.6, so the whole picture is used and only scaled down.
        QTest::newRow("same shape") << QSizeF(1600, 1000) << QSizeF(800, 500) << QRectF(0, 0, 1600, 1000);
        // The width needs scale 1600/1600 = 1 and the height only 500/1000, and the larger one
        // wins. At scale 1 the target takes 500 of the 1000 rows, which leaves (1000 - 500) / 2 =
        // 250 above.
        QTest::newRow("wider target cuts top and bottom")
            << QSizeF(1600, 1000) << QSizeF(1600, 500) << QRectF(0, 250, 1600, 500);
        // Here the height decides with scale 1, so 500 of the 1600 columns are used, starting at
        // (1600 - 500) / 2 = 550.
        QTest::newRow("taller target cuts the sides")
            << QSizeF(1600, 1000) << QSizeF(500, 1000) << QRectF(550, 0, 500, 1000);
        // The scale is the larger of 400/100 = 4 and 200/100 = 2. Divided by 4 the target covers
        // 100 x 50 of the picture, starting at (100 - 50) / 2 = 25.
        QTest::newRow("target larger than picture")
            << QSizeF(100, 100) << QSizeF(400, 200) << QRectF(0, 25, 100, 50);
        // A target without width has no usable ratio, and the expected answer is an empty
        // rectangle.
        QTest::newRow("empty target") << QSizeF(1600, 1000) << QSizeF(0, 300) << QRectF();
    }
    void backgroundCoversTheTarget() {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, target);
        QFETCH(QRectF, source);
        QCOMPARE(SignInBackground::coverSource(picture, target), source);
    }

    // create account -> the code from the server -> verify -> home; start again -> still signed in
    // without a password call; Sign out -> sign-in page and the key gone from the keyring.
    void createAccountRestartAndSignOut() {
        Flow flow;
        flow.startUp();
        QVERIFY(flow.signInPage());
        SignInWithEmail* form = flow.form();
        QCOMPARE(formState(form), "createAccount");
        auto* consent = form->findChild<ConsentChecks*>();
        // The terms start clear and the mailing list starts ticked. The join message awaited
        // further down depends on that second default.
        QVERIFY(!consent->termsBox()->isChecked());
        QVERIFY(consent->mailingListBox()->isChecked());

        // A click without a position goes to the widget's centre, which can miss a check box that
        // is wider than its content. Eight pixels from the left edge at half height aims at the
        // box itself.
        QTest::mouseClick(consent->termsBox(), Qt::LeftButton, {},
                          QPoint(8, consent->termsBox()->height() / 2));
        // The consent lives in the app state and not just in the widget, which is why it can still
        // be set after signing out, when the form is a new one.
        QVERIFY(flow.fixture.state->acceptTermsProvider.get());
        type(field(form, "First name"), "Ada");
        type(field(form, "Last name"), "Lovelace");
        // Sent trimmed and in lower case: the server names the address it got.
        type(field(form, "Email"), "  Ada@Example.COM ");
        const QString password = randomPassword();
        type(field(form, "Password"), password);
        // Return in the last field submits the form like its default button. The code below is
        // sent with Key_Enter, the key of the number pad, so both keys are covered.
        QTest::keyClick(field(form, "Password"), Qt::Key_Return);

        // The wait returns what follows the prefix, here the code. The prefix holds the address in
        // its trimmed, lower-case form, so finding the line also proves how the address was sent.
        const QString code =
            waitForServerLine(flow.server, "Verification code for the new account ada@example.com: ");
        // Stops here when no code came, instead of failing later with a misleading message about a
        // wrong code.
        QVERIFY(!code.isEmpty());
        // The form changes only when the reply has arrived, and the code field belongs to the new
        // state, so this wait must come before typing.
        QTRY_COMPARE(formState(form), "confirmEmail");
        type(field(form, "Verification code"), code);
        QTest::keyClick(field(form, "Verification code"), Qt::Key_Enter);
        QTRY_VERIFY(flow.home());
        QCOMPARE(waitForServerLine(flow.server, "ada@example.com joined the "), "mailing list");
        // The email in the user info is optional, and QCOMPARE wants the same type on both sides,
        // hence the wrapped expected value.
        QCOMPARE(flow.fixture.state->userInfoProvider.get()->email,
                 std::optional<std::string>("ada@example.com"));
        const credential_store::ReadResult stored = flow.storedKey();
        QCOMPARE(stored.status, credential_store::Status::ok);
        // The key itself is not known to the test, so it checks for the colon in the stored text
        // and not for the full entry.
        QVERIFY(stored.text && stored.text->contains(u':'));

        // Quit and start again: the stored user and key sign in; only the status endpoint is asked.
        const QString service = flow.account->credentialService;
        // Throws away the lines of the first run. Without this the calls checked below would
        // include the account creation and its email requests.
        drainLines(flow.server);
        // Starting with the same service name makes the second run look up the keyring entry that
        // the first run wrote.
        flow.startUp(service);
        QVERIFY(flow.home());
        QVERIFY(flow.account->session->isSignedIn());
        const QStringList calls = drainLines(flow.server);
        QVERIFY2(calls.contains("POST /corvane_auth.status 200"), qPrintable(calls.join('\n')));
        // Creating the account went through the email calls, so a restart that lists none of them
        // got in by the stored key alone. The full list is printed on failure.
        QVERIFY2(calls.filter("corvane_auth.email").isEmpty(), qPrintable(calls.join('\n')));

        auto* bar = flow.window->findChild<ProjectSelector*>();
        QVERIFY(bar && bar->isVisible() && bar->signOutButton()->isVisible());
        QVERIFY2(!bar->notRememberedNotice()->isVisible(), "the keyring keeps the sign-in");
        QTest::mouseClick(bar->signOutButton(), Qt::LeftButton);
        QTRY_VERIFY(flow.signInPage());
        QCOMPARE(formState(flow.form()), "createAccount");
        // The fresh page's fields are shown once its window lays it out, which may be a turn later.
        QTRY_VERIFY(field(flow.form(), "Email"));
        QVERIFY(field(flow.form(), "Email")->text().isEmpty());
        QVERIFY2(flow.fixture.state->acceptTermsProvider.get(), "the consent cells outlive the form");
        // Asking for notFound, and not just for any status other than ok, tells a removed entry
        // from a keyring that could not be read.
        QCOMPARE(flow.storedKey().status, credential_store::Status::notFound);
    }

    // forgot password -> reset code -> new password -> signed in.
    void forgotPasswordResetAndSignIn() {
        // Starts from the system's environment so that the variable is added to it and does not
        // replace it. The demo password is random and never typed: the test has to get in through
        // the reset code alone.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CORVANE_SAMPLE_DEMO_PASSWORD", randomPassword());
        Flow flow(environment);
        flow.startUp();
        SignInWithEmail* form = flow.form();
        // The form switches between these states without asking the server, so the state can be
        // compared right after the click.
        button(form, "I Have An Account Already")->click();
        QCOMPARE(formState(form), "signIn");
        button(form, "Reset Password")->click();
        QCOMPARE(formState(form), "forgotPassword");
        type(field(form, "Email"), "demo@shop.example");
        QTest::keyClick(field(form, "Email"), Qt::Key_Return);
        const QString code = waitForServerLine(flow.server, "Password reset code for demo@shop.example: ");
        QVERIFY(!code.isEmpty());
        QTRY_COMPARE(formState(form), "confirmPasswordReset");
        type(field(form, "Verification code"), code);
        type(field(form, "New password"), randomPassword());
        // The same press sets the new password and signs in; the test never goes back through the
        // signIn state.
        button(form, "Sign In")->click();
        QTRY_VERIFY(flow.home());
        QCOMPARE(flow.fixture.state->userInfoProvider.get()->email,
                 std::optional<std::string>("demo@shop.example"));
    }

    // The createAccount column picks the state the row starts from, and firstName is used only
    // there. An empty errors list together with confirmEmail means that the form let the input
    // through and the request succeeded.
    void formChecksBeforeCalling_data() {
        QTest::addColumn<bool>("createAccount");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("stateAfter");
        const QString ok = "ada@example.com";
        QTest::newRow("no user name")
            << true << "" << ok << "12345678" << QStringList{"Please enter a user name"} << "createAccount";
        // Three spaces count as no name, so the name is judged without its surrounding blanks.
        QTest::newRow("blank user name") << true << "   " << ok << "12345678"
                                         << QStringList{"Please enter a user name"} << "createAccount";
        QTest::newRow("create: invalid email")
            << true << "Ada"
            << "ada@example..com"
            << "12345678" << QStringList{"Invalid email"} << "createAccount";
        // New passwords may have 8 to 32 characters, both ends included. The rows with 7 and 33
        // lie just outside the range, those with 8 and 32 just inside.
        QTest::newRow("create: 7 characters")
            << true << "Ada" << ok << "1234567" << QStringList{"Minimum 8 characters"} << "createAccount";
        QTest::newRow("create: 33 characters") << true << "Ada" << ok << QString(33, u'x')
                                               << QStringList{"Maximum 32 characters"} << "createAccount";
        QTest::newRow("create: 8 characters")
            << true << "Ada" << ok << "12345678" << QStringList{} << "confirmEmail";
        QTest::newRow("create: 32 characters")
            << true << "Ada" << ok << QString(32, u'x') << QStringList{} << "confirmEmail";
        // Without the leading space nothing is left before the @, so trimming must not turn this
        // into a valid address.
        QTest::newRow("sign in: invalid email") << false << ""
                                                << " @example.com"
                                                << "12345678" << QStringList{"Invalid email"} << "signIn";
        QTest::newRow("sign in: 7 characters")
            << false << "" << ok << "1234567" << QStringList{"Minimum 8 characters"} << "signIn";
        // Long passwords are no reason to refuse a sign-in: the service says the password is wrong.
        QTest::newRow("sign in: 33 characters")
            << false << "" << ok << QString(33, u'x') << QStringList{"Incorrect password"} << "signIn";
    }
    void formChecksBeforeCalling() {
        QFETCH(bool, createAccount);
        QFETCH(QString, firstName);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QStringList, errors);
        QFETCH(QString, stateAfter);
        Flow flow;
        // Accepts the terms ahead of time; otherwise a press on the default button in the
        // createAccount state would open the consent dialog instead of sending the request.
        flow.fixture.state->acceptTermsProvider.set(true);
        flow.startUp();
        SignInWithEmail* form = flow.form();
        if (createAccount) {
            type(field(form, "First name"), firstName);
        } else {
            button(form, "I Have An Account Already")->click();
        }
        type(field(form, "Email"), email);
        type(field(form, "Password"), password);
        form->defaultButton()->click();
        // An empty list would match at once, before any reply, and prove nothing. Waiting for the
        // messages makes sense only when some are expected.
        if (!errors.isEmpty()) {
            QTRY_COMPARE(visibleErrors(form), errors);
        }
        QTRY_COMPARE(formState(form), stateAfter);
        // For the failing rows the state never changes, so the wait above ends at once. The
        // enabled button is taken as the sign that the form is done, and the errors are then
        // compared again to catch a late or extra message.
        QTRY_VERIFY(form->defaultButton()->isEnabled());
        QCOMPARE(visibleErrors(form), errors);
        QVERIFY(!flow.home());
    }

    // "Create Account" with the terms box clear asks first; "Accept Terms" ticks the box and sends
    // the request without a second press, "Cancel" sends nothing.
    void consentDialogBeforeTheRequest() {
        Flow flow;
        flow.startUp();
        SignInWithEmail* form = flow.form();
        type(field(form, "First name"), "Ada");
        type(field(form, "Email"), "ada@example.com");
        type(field(form, "Password"), "12345678");
        // Clears what starting up has printed, so that the check after "Cancel" sees only what the
        // press on "Create Account" caused.
        drainLines(flow.server);

        button(form, "Create Account")->click();
        ConsentDialog* dialog = nullptr;
        // QTRY_VERIFY evaluates its condition again and again, so the lookup and the assignment
        // sit inside it. The pointer is then set to the dialog that was finally found visible.
        QTRY_VERIFY((dialog = flow.window->findChild<ConsentDialog*>()) && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), "Accept Terms & Conditions");
        QCOMPARE(dialog->width(), 300);
        QVERIFY(dialog->acceptButton()->isDefault());
        // "Cancel" then "Accept Terms", right-most.
        QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        // findChildren returns the buttons in the order of the object tree, which says nothing
        // about their places on screen. Sorting by the x position in the window gives the order
        // the user sees.
        std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
            return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
        });
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), "Cancel");
        QCOMPARE(buttons[1], dialog->acceptButton());
        QCOMPARE(buttons[1]->text(), "Accept Terms");
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Waits until the dialog object is gone and not merely hidden, so the next lookup can find
        // only the dialog of the second press.
        QTRY_VERIFY(!flow.window->findChild<ConsentDialog*>());
        QVERIFY(!flow.fixture.state->acceptTermsProvider.get());
        QVERIFY2(drainLines(flow.server).isEmpty(), "cancel sends nothing");
        QCOMPARE(formState(form), "createAccount");

        button(form, "Create Account")->click();
        QTRY_VERIFY((dialog = flow.window->findChild<ConsentDialog*>()) && dialog->isVisible());
        for (const QString theme : {"light", "dark"}) {
            Theme::apply(theme == "light" ? Appearance::light : Appearance::dark);
            QVERIFY(saveScreenshot(*dialog, "sign-in-consent-dialog-" + theme));
        }
        // Return reaches "Accept Terms" because that button is the dialog's default, as checked
        // above.
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_COMPARE(formState(form), "confirmEmail");
        QVERIFY(flow.fixture.state->acceptTermsProvider.get());
    }

    // The consent texts' links open the terms pages with the system's handler for web addresses.
    void consentLinksOpenTheTermsPages() {
        Fixture f;
        AppState& state = f.start();
        // This test needs no server: the consent widget is built straight on the app state.
        ConsentChecks checks(state);
        checks.show();
        QSignalSpy opened(this, &TestSignIn::urlOpened);
        // Sends https addresses to the openUrl slot, so no browser starts. The slot passes them on
        // through urlOpened, where the spy counts them.
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        // The first piece is the text before the first link, which mid(1) drops. Each remaining
        // piece starts with an address, and the loop cuts it off at the closing quote.
        const QStringList hrefs = checks.termsText()->text().split("href=\"").mid(1);
        QCOMPARE(hrefs.size(), 2);
        for (const QString& href : hrefs) {
            // Emitting the label's signal stands in for a click on the link, so the test need not
            // know where the link is drawn.
            Q_EMIT checks.termsText()->linkActivated(href.section(u'"', 0, 0));
        }
        // The handler is global and must go before the checks, because a failing QCOMPARE leaves
        // the function at once and would skip the removal.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened[0][0].toUrl().isValid() && opened[1][0].toUrl().isValid());
        QVERIFY(opened[0][0].toUrl() != opened[1][0].toUrl());
    }

    // Unticking the mailing list before "Verify Email" sends no join.
    void noJoinWhenUnticked() {
        Flow flow;
        flow.fixture.state->acceptTermsProvider.set(true);
        flow.startUp();
        SignInWithEmail* form = flow.form();
        // The box starts ticked, so a single click clears it; the next line confirms that the
        // provider followed.
        form->findChild<ConsentChecks*>()->mailingListBox()->click();
        QVERIFY(!flow.fixture.state->joinMailingListProvider.get());
        type(field(form, "First name"), "Ada");
        type(field(form, "Email"), "ada@example.com");
        type(field(form, "Password"), "12345678");
        button(form, "Create Account")->click();
        const QString code =
            waitForServerLine(flow.server, "Verification code for the new account ada@example.com: ");
        QTRY_COMPARE(formState(form), "confirmEmail");
        type(field(form, "Verification code"), code);
        button(form, "Verify Email")->click();
        QTRY_VERIFY(flow.home());
        // A join would print "joined the mailing list", as the test that creates an account
        // expects, so no line here may contain "mailing".
        const QStringList lines = drainLines(flow.server, 500);
        QVERIFY2(lines.filter("mailing").isEmpty() && lines.filter("/mailingList").isEmpty(),
                 qPrintable(lines.join('\n')));
    }

    // Every state with its error texts, light and dark, and what only shows on the way: no message in
    // the forgot-password state, "Invalid email" under the sign-in field after "Back".
    void fiveStatesWithTheirErrors() {
        // One form walks through all states, and texts and messages carry over from step to step.
        // Moving or removing a step changes what the later ones find.
        Flow flow;
        flow.startUp();
        SignInWithEmail* form = flow.form();
        // Saves the window in both themes and ends in light, so each state starts from the same
        // look. It insists on a visible error because the screenshots are there to show it;
        // forgot-password is the one state without a message.
        const auto grab = [&](const QString& name) {
            for (const QString theme : {"light", "dark"}) {
                Theme::apply(theme == "light" ? Appearance::light : Appearance::dark);
                // Lets the events queued by the theme change run before the picture is taken.
                QTest::qWait(0);
                QVERIFY2(!visibleErrors(form).isEmpty() || name == "forgot-password",
                         "the error lines take the red of the appearance");
                QVERIFY(saveScreenshot(*flow.window, "sign-in-" + name + "-" + theme));
            }
            Theme::apply(Appearance::light);
        };

        button(form, "Create Account")->click();
        QCOMPARE(visibleErrors(form), QStringList{"Please enter a user name"});
        grab("create-account");
        QVERIFY2(!flow.window->findChild<ConsentDialog*>(), "the fields are checked before the terms");

        button(form, "I Have An Account Already")->click();
        // The unfinished address goes along into the forgotPassword state, where the second press
        // on "Reset Password" is refused without a word. The message appears only after "Back".
        type(field(form, "Email"), "ada@");
        button(form, "Reset Password")->click();
        QCOMPARE(formState(form), "forgotPassword");
        button(form, "Reset Password")->click();
        QCOMPARE(formState(form), "forgotPassword");
        QCOMPARE(visibleErrors(form), QStringList{});
        grab("forgot-password");
        button(form, "Back")->click();
        QCOMPARE(visibleErrors(form), QStringList{"Invalid email"});
        // Editing the field takes its message away at once, without another press.
        type(field(form, "Email"), "ada@example.com");
        QCOMPARE(visibleErrors(form), QStringList{});
        // With 14 characters this passes the length check, so the answer comes from the server and
        // has to be awaited.
        type(field(form, "Password"), "wrong password");
        button(form, "Sign In")->click();
        QTRY_COMPARE(visibleErrors(form), QStringList{"Incorrect password"});
        grab("sign-in");

        // The two presses do different things: the first moves from signIn to forgotPassword, the
        // second asks for the code. This test has created no account for the address, and the form
        // moves on all the same.
        button(form, "Reset Password")->click();
        button(form, "Reset Password")->click();
        QTRY_COMPARE(formState(form), "confirmPasswordReset");
        // Five characters are refused by the form itself, so the message can be compared without
        // waiting. Its wording differs from the "Minimum 8 characters" of the other states.
        type(field(form, "New password"), "short");
        button(form, "Sign In")->click();
        QCOMPARE(visibleErrors(form), QStringList{"Min 8 characters"});
        type(field(form, "Verification code"), "000000");
        type(field(form, "New password"), "long enough");
        button(form, "Sign In")->click();
        QTRY_COMPARE(visibleErrors(form), QStringList{"Incorrect code"});
        // The code field is left alone, so the message about the code stays while the short
        // password adds its own. This gives the screenshot both lines at once.
        type(field(form, "New password"), "short");
        button(form, "Sign In")->click();
        QCOMPARE(visibleErrors(form), (QStringList{"Incorrect code", "Min 8 characters"}));
        grab("confirm-password-reset");

        button(form, "Back")->click();
        button(form, "Create Account")->click();
        // Set directly so that no dialog comes up. The email is not typed again, because the form
        // still holds the one entered in the signIn state.
        flow.fixture.state->acceptTermsProvider.set(true);
        type(field(form, "First name"), "Ada");
        type(field(form, "Password"), "12345678");
        button(form, "Create Account")->click();
        QTRY_COMPARE(formState(form), "confirmEmail");
        field(form, "Verification code")->clear();
        // Drops the lines of the account creation, so the check below covers only the press with
        // the empty code.
        drainLines(flow.server);
        QTest::keyClick(field(form, "Verification code"), Qt::Key_Return);
        QCOMPARE(visibleErrors(form), QStringList{"Enter your code"});
        QVERIFY2(drainLines(flow.server).isEmpty(), "an empty code sends nothing");
        grab("confirm-email");
        type(field(form, "Verification code"), "000000");
        QCOMPARE(visibleErrors(form), QStringList{});
        button(form, "Verify Email")->click();
        QTRY_COMPARE(visibleErrors(form), QStringList{"Incorrect code"});
        QCOMPARE(formState(form), "confirmEmail");
    }

    // Each state shows the fields and buttons of its row of signInFormState, top to bottom and
    // left to right, the right-most the default, with the fields' placeholders as the state names
    // them; the form follows the table.
    void statesFollowTheTable_data() {
        // The page travels as an int and is cast back in the test, which spares registering the
        // enum as a type for test data.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("buttons");
        using P = SignInFormPage;
        QTest::newRow("createAccount")
            << int(P::createAccount) << QStringList{"First name", "Last name", "Email", "Password"}
            << QStringList{"I Have An Account Already", "Create Account"};
        QTest::newRow("signIn") << int(P::signIn) << QStringList{"Email", "Password"}
                                << QStringList{"Reset Password", "Create Account", "Sign In"};
        QTest::newRow("forgotPassword")
            << int(P::forgotPassword) << QStringList{"Email"} << QStringList{"Back", "Reset Password"};
        // A list with one empty string means one visible field without a placeholder, which is not
        // the same as no field.
        QTest::newRow("confirmEmail")
            << int(P::confirmEmail) << QStringList{""} << QStringList{"Back", "Verify Email"};
        QTest::newRow("confirmPasswordReset")
            << int(P::confirmPasswordReset) << QStringList{"Verification code", "New password"}
            << QStringList{"Back", "Sign In"};
    }
    void statesFollowTheTable() {
        QFETCH(int, page);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, buttons);
        const SignInFormState& row = signInFormState(SignInFormPage(page));
        // The expected texts are compared with the table here and with the real form further down,
        // so a change in only one of the two is noticed.
        QCOMPARE(row.buttons, buttons);
        Flow flow;
        flow.startUp();
        SignInWithEmail* form = flow.form();
        // Each state is reached by the same presses a user would make, since the form is not told
        // directly which state to show.
        switch (SignInFormPage(page)) {
        case SignInFormPage::createAccount:
            break;
        case SignInFormPage::signIn:
            button(form, "I Have An Account Already")->click();
            break;
        case SignInFormPage::forgotPassword:
        case SignInFormPage::confirmPasswordReset:
            button(form, "I Have An Account Already")->click();
            button(form, "Reset Password")->click();
            if (SignInFormPage(page) == SignInFormPage::confirmPasswordReset) {
                type(field(form, "Email"), "ada@example.com");
                button(form, "Reset Password")->click();
                // Of the five states only confirmPasswordReset has both buttons: signIn has no
                // "Back" and forgotPassword no "Sign In". Seeing the two together means the reply
                // has arrived.
                QTRY_VERIFY(button(form, "Back") && button(form, "Sign In"));
            }
            break;
        case SignInFormPage::confirmEmail:
            flow.fixture.state->acceptTermsProvider.set(true);
            type(field(form, "First name"), "Ada");
            type(field(form, "Email"), "ada@example.com");
            type(field(form, "Password"), randomPassword());
            button(form, "Create Account")->click();
            QTRY_VERIFY(button(form, "Verify Email"));
            break;
        }
        // Takes the list by value and returns the sorted copy. Widgets in one row share their y,
        // so x decides between them; positions are mapped to the form because the widgets may have
        // different parents.
        const auto topToBottom = [form](auto list) {
            std::sort(list.begin(), list.end(), [form](QWidget* a, QWidget* b) {
                const QPoint pa = a->mapTo(form, QPoint());
                const QPoint pb = b->mapTo(form, QPoint());
                return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
            });
            return list;
        };
        QList<QLineEdit*> shownFields;
        for (QLineEdit* f : form->findChildren<QLineEdit*>()) {
            // Fields that exist but are hidden do not belong to the current state and are left
            // out.
            if (f->isVisible()) {
                shownFields << f;
            }
        }
        QStringList placeholders;
        for (QLineEdit* f : topToBottom(shownFields)) {
            placeholders << f->placeholderText();
        }
        QCOMPARE(placeholders, fields);
        QList<QPushButton*> shownButtons;
        for (QPushButton* b : form->findChildren<QPushButton*>()) {
            if (b->isVisible()) {
                shownButtons << b;
            }
        }
        shownButtons = topToBottom(shownButtons);
        QStringList texts;
        for (QPushButton* b : shownButtons) {
            texts << b->text();
        }
        QCOMPARE(texts, buttons);
        // After sorting, the last button is the right-most one of the lowest row, which must be
        // the default.
        QCOMPARE(form->defaultButton(), shownButtons.back());
        // The space above the buttons is the table's, measured from the block above them.
        QCOMPARE(row.blocks.back().block, SignInBlock::buttons);
        QCOMPARE(row.blocks.back().spaceAbove, 16);
        QCOMPARE(row.blocks.front().spaceAbove, 0);
    }

    // Every field, box, link and button has a name; Tab follows the form top to bottom.
    void accessibleNamesAndTabOrder() {
        Flow flow;
        flow.startUp();
        // Keyboard focus works only in an active window, and the Tab presses below rely on it.
        QApplication::setActiveWindow(flow.window.get());
        QVERIFY(QTest::qWaitForWindowActive(flow.window.get()));
        SignInWithEmail* form = flow.form();
        // Returns the class names of visible controls without an accessible name, so a failure
        // says what kind of widget is at fault. A label counts only if it can take focus, as one
        // with links can.
        const auto names = [&] {
            QStringList missing;
            for (QWidget* w : form->findChildren<QWidget*>()) {
                const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                     (qobject_cast<QLabel*>(w) && w->focusPolicy() != Qt::NoFocus);
                if (control && w->isVisible() &&
                    QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty()) {
                    missing << w->metaObject()->className();
                }
            }
            return missing;
        };
        // From the first control, Tab visits each control once (links inside a text count once).
        const auto tabOrder = [&](QWidget* first, int count) {
            first->setFocus(Qt::TabFocusReason);
            QStringList order;
            // Focus stays on a text while Tab moves through its links, so the same name in a row
            // is noted once. The limit of twice the count, 18 presses for 9 controls, leaves room
            // for the links and ends the loop if focus gets stuck.
            for (int i = 0; i < 2 * count && order.size() < count; ++i) {
                QWidget* now = QApplication::focusWidget();
                const QString name = QAccessible::queryAccessibleInterface(now)->text(QAccessible::Name);
                if (order.isEmpty() || order.back() != name) {
                    order << name;
                }
                QTest::keyClick(now, Qt::Key_Tab);
            }
            return order;
        };
        auto* consent = form->findChild<ConsentChecks*>();
        QCOMPARE(names(), QStringList{});
        QCOMPARE(
            tabOrder(consent->termsBox(), 9),
            (QStringList{"Accept Corvane's Terms & Conditions",
                         "You will need to accept our Terms & Conditions and Privacy Policy to create your "
                         "account.",
                         "Join the Corvane mailing list", "First name", "Last name", "Email", "Password",
                         "I Have An Account Already", "Create Account"}));

        // Each state is checked anew because the set of visible controls changes with it, and Tab
        // must skip the hidden ones.
        button(form, "I Have An Account Already")->click();
        QCOMPARE(names(), QStringList{});
        QCOMPARE(tabOrder(field(form, "Email"), 5),
                 (QStringList{"Email", "Password", "Reset Password", "Create Account", "Sign In"}));

        button(form, "Reset Password")->click();
        type(field(form, "Email"), "ada@example.com");
        button(form, "Reset Password")->click();
        QTRY_COMPARE(formState(form), "confirmPasswordReset");
        QCOMPARE(names(), QStringList{});
        QCOMPARE(tabOrder(field(form, "Verification code"), 4),
                 (QStringList{"Verification code", "New password", "Back", "Sign In"}));
    }

Q_SIGNALS:
    // Exists so that a QSignalSpy can record the opened addresses, since a spy listens to signals
    // and the URL handler calls a slot.
    void urlOpened(const QUrl& url);

public Q_SLOTS:
    // QDesktopServices finds this slot by the name given to setUrlHandler and passes it one QUrl,
    // so neither the name nor the parameter can change alone.
    void openUrl(const QUrl& url) { Q_EMIT urlOpened(url); }
};

// Supplies main with the application object and runs the class. The moc file is included after it
// because Q_OBJECT stands in a source file, and the generated code needs the full class before it.
QTEST_MAIN(TestSignIn)
#include "tst_views_sign_in.moc"
