#pragma once

#include "accounts/account_authentication_key_manager.h"
#include "accounts/session_manager.h"
#include "accounts/shared_preference_storage.h"
#include "protocol/account/endpoints/client.h"

#include <QCoroTask>
#include <QString>
#include <QUuid>

#include <memory>
#include <string>

namespace views_test {

// The account side as start-up builds it (key store of run mode "production", account client,
// session), on a test's preferences file and account service address. The credential entries go
// under a service name of the test's own, so the user's keyring is never touched.
struct AccountFixture {
    QString credentialService;
    std::shared_ptr<corvane::AccountAuthenticationKeyManager> keys;
    std::unique_ptr<corvane::account::Client> client;
    std::unique_ptr<corvane::SessionManager> session;

    AccountFixture(const QString& prefsPath, const std::string& host,
                   QString service = newCredentialService(), corvane::CallTimeouts timeouts = {})
        : credentialService(std::move(service))
        , keys(std::make_shared<corvane::AccountAuthenticationKeyManager>(
              "production", corvane::SharedPreferenceStorage(prefsPath), credentialService))
        , client(std::make_unique<corvane::account::Client>(keys, host, timeouts))
        , session(std::make_unique<corvane::SessionManager>(client->modules.auth)) {}

    // Start-up's wait for the session (the tests' only nested wait, as start-up runs before any view).
    bool initialize() { return QCoro::waitFor(session->initialize()); }

    static QString newCredentialService() {
        return QStringLiteral("corvane-gui-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
};

// An account service address where nothing listens: every call fails at once with a refused
// connection, as when the service cannot be reached.
inline std::string unreachableAccountService() {
    return "http://127.0.0.1:9/";
}

// A session signed in the supported way: start-up against an unreachable service finds nobody, then
// a user is registered as a sign-in does. removeKey() (or the destructor) clears the credential entry.
struct SignedInAccount : AccountFixture {
    explicit SignedInAccount(const QString& prefsPath)
        : AccountFixture(prefsPath, unreachableAccountService()) {
        initialize();
        auto user = std::make_shared<corvane::UserInfo>();
        user->id = 1;
        user->userIdentifier = "developer@example.com";
        user->email = "developer@example.com";
        user->userName = "Developer";
        QCoro::waitFor(session->registerSignedInUser(user, 1, "test-key-not-secret"));
    }
    ~SignedInAccount() { QCoro::waitFor(keys->remove()); }
};

} // namespace views_test
