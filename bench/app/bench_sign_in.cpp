// Signs the tool in ahead of a start-up measurement, the way its sign-in form does: the e-mail
// sign-in at the account service of CORVANE_ACCOUNT_SERVICE_URL, then the session stores the user
// in the preferences and the key in the credential store under the tool's own names. The next
// start of the tool in the same preferences folder and keyring is signed in.
//
//   bench_sign_in EMAIL     (the password comes from CORVANE_BENCH_PASSWORD and is never printed)
//
// Exit status 0 once signed in and stored, 1 when the service refused or storing failed.

#include "accounts/account_authentication_key_manager.h"
#include "accounts/account_service_address.h"
#include "accounts/email_auth_controller.h"
#include "accounts/session_manager.h"
#include "protocol/account/endpoints/client.h"
#include "shared/process_environment.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

QCoro::Task<> signIn(corvane::SessionManager& session, corvane::EmailAuthController& controller,
                     std::string email, std::string password) {
    const bool loaded = co_await session.initialize();
    if (!loaded) {
        std::cerr << "The account service did not answer\n";
        QCoreApplication::exit(1);
        co_return;
    }
    // The session stores the user after signIn returns; its listeners are told once that is done.
    session.addListener(
        [&session] { QCoreApplication::exit(session.isSignedIn() && session.isSignInRemembered() ? 0 : 1); });
    const std::shared_ptr<corvane::UserInfo> user = co_await controller.signIn(email, password);
    if (!user) {
        std::cerr << "The account service refused the sign-in\n";
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* password = std::getenv("CORVANE_BENCH_PASSWORD");
    if (argc != 2 || !password || !*password) {
        std::cerr << "Usage: CORVANE_BENCH_PASSWORD=... bench_sign_in EMAIL\n";
        return 2;
    }
    QCoreApplication app(argc, argv);
    // The tool's names: the same preferences file and credential entry.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("corvane-gui"));

    const std::string host = corvane::accountServiceHost(corvane::readProcessEnvironment());
    const auto keyManager = std::make_shared<corvane::AccountAuthenticationKeyManager>(
        "production", corvane::SharedPreferenceStorage());
    corvane::account::Client client(keyManager, host);
    corvane::SessionManager session(client.modules.auth);
    corvane::EmailAuthController controller(client.modules.auth);

    QTimer::singleShot(30000, &app, [] {
        std::cerr << "Sign-in timed out\n";
        QCoreApplication::exit(1);
    });
    signIn(session, controller, argv[1], password);
    return QCoreApplication::exec();
}
