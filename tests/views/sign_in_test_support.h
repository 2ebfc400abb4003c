#pragma once

#include "accounts/credential_store.h"
#include "theme/desktop_colors.h"
#include "views/navigation/corvane_gui_app.h"
#include "views/navigation/home.h"
#include "views/navigation/sign_in_page.h"
#include "views/sign_in/sign_in_with_email.h"

#include "account_test_support.h"
#include "sample_server_process.h"
#include "view_test_support.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>

// Driving the sign-in form as a user does, against the sample server's account service.
namespace views_test {

template <class W> inline W* visibleNamed(const QWidget* root, const QString& name) {
    for (W* w : root->findChildren<W*>()) {
        if (w->isVisible() && QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name) == name) {
            return w;
        }
    }
    return nullptr;
}

inline QLineEdit* field(const QWidget* root, const QString& name) {
    return visibleNamed<QLineEdit>(root, name);
}

inline QPushButton* button(const QWidget* root, const QString& text) {
    return visibleNamed<QPushButton>(root, text);
}

// The texts of the visible error lines, top to bottom.
inline QStringList visibleErrors(const QWidget* form) {
    QList<QLabel*> lines;
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() && label->textFormat() != Qt::RichText &&
            label->palette().color(QPalette::WindowText) == corvane::DesktopColors::of(*label).red.text) {
            lines << label;
        }
    }
    std::sort(lines.begin(), lines.end(), [form](QLabel* a, QLabel* b) {
        return a->mapTo(form, QPoint()).y() < b->mapTo(form, QPoint()).y();
    });
    QStringList out;
    for (QLabel* label : lines) {
        out << label->text();
    }
    return out;
}

// The form's state, told by its buttons as the user sees them.
inline QString formState(const corvane::SignInWithEmail* form) {
    const QString main = form->defaultButton()->text();
    if (main == "Create Account") {
        return "createAccount";
    }
    if (main == "Reset Password") {
        return "forgotPassword";
    }
    if (main == "Verify Email") {
        return "confirmEmail";
    }
    return button(form, "Back") ? "confirmPasswordReset" : "signIn";
}

inline void type(QLineEdit* f, const QString& text) {
    QVERIFY(f);
    f->clear();
    QTest::keyClicks(f, text);
}

inline QString randomPassword() {
    QString out;
    for (int i = 0; i < 20; ++i) {
        out += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    }
    return out;
}

// The lines the sample server printed (one per request, codes in place of mails) while the event
// loop ran for quietMs: the tool's requests only go out while it runs.
inline QStringList drainLines(SampleServerProcess& server, int quietMs = 300) {
    QTest::qWait(quietMs);
    QStringList lines;
    while (server.process().canReadLine()) {
        lines << QString::fromUtf8(server.process().readLine()).trimmed();
    }
    return lines;
}

// The rest of the first line from now on that starts with prefix, waiting with the event loop running;
// empty after timeoutMs.
inline QString waitForServerLine(SampleServerProcess& server, const QString& prefix, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QTest::qWait(20);
        while (server.process().canReadLine()) {
            const QString line = QString::fromUtf8(server.process().readLine()).trimmed();
            if (line.startsWith(prefix)) {
                return line.mid(prefix.size());
            }
        }
    }
    return {};
}

// Everything the tests of the whole flow need: the sample server as account service, a fresh
// application state, the account objects and the root window.
struct Flow {
    explicit Flow(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
        : server({}, environment) {
        // A current project, so the home page has its status bar with "Sign out".
        const QString project = writeProject(fixture.dir.path(), "shop_server", "shop");
        fixture.start({project}, project);
    }
    SampleServerProcess server;
    Fixture fixture;
    std::unique_ptr<AccountFixture> account;
    std::unique_ptr<corvane::CorvaneGuiApp> window;

    QString prefsPath() const { return fixture.dir.path() + "/prefs.ini"; }

    // Start-up as main() runs it, with the session's credential entries under service.
    void startUp(const QString& service = AccountFixture::newCredentialService()) {
        window.reset();
        account.reset();
        account = std::make_unique<AccountFixture>(prefsPath(), server.host().toStdString(), service);
        account->initialize();
        window = std::make_unique<corvane::CorvaneGuiApp>(*fixture.state, *account->session, *account->client,
                                                          corvane::Appearance::light);
        window->resize(900, 700);
        window->show();
    }
    corvane::SignInPage* signInPage() const {
        return qobject_cast<corvane::SignInPage*>(window->currentPage());
    }
    corvane::SignInWithEmail* form() const { return signInPage() ? signInPage()->form() : nullptr; }
    bool home() const { return qobject_cast<corvane::Home*>(window->currentPage()) != nullptr; }

    // The key as the credential store holds it now (read afresh, not from the session's memory).
    corvane::credential_store::ReadResult storedKey() const {
        return QCoro::waitFor(corvane::credential_store::read(
            account->credentialService, QStringLiteral("corvane_authentication_key_production")));
    }
    ~Flow() {
        if (account) {
            QCoro::waitFor(account->keys->remove());
        }
    }
};

} // namespace views_test
