// The account service of the real corvane-sample-server, through our own call layer: creating and
// validating an account, signing in with the issued key, joining the mailing list, signing out and
// resetting a password. Keys are checked on every call that needs one.

#include "call_runner.h"
#include "sample_server_process.h"

#include "client/call/corvane_client_exception.h"
#include "client/call/service_key_manager.h"
#include "protocol/account/protocol.h"
#include "protocol/auth/authentication_response.h"
#include "protocol/auth/user_info.h"

#include <QTest>
#include <QUuid>

#include <memory>

using namespace corvane;

namespace {

// The event loop in runCall has no timer of its own and turns until the call ends, so these
// ten-second limits are what bounds a call that gets no answer.
CallTimeouts shortTimeouts() {
    return {std::chrono::milliseconds(10000), std::chrono::milliseconds(10000)};
}

// A client of the account service; with a key, every call carries "Basic " + base64(id ":" key),
// the form the account key store hands out.
std::unique_ptr<CorvaneClientShared>
accountClient(const SampleServerProcess& server,
              std::optional<std::pair<std::int64_t, std::string>> key = {}) {
    // Stays null when no key is given, which makes the client anonymous.
    std::shared_ptr<AuthenticationKeyManager> keyManager;
    if (key) {
        keyManager = std::make_shared<ServiceKeyManager>(std::to_string(key->first), key->second);
    }
    return std::make_unique<CorvaneClientShared>(server.host().toStdString(), account::Protocol::instance(),
                                                 keyManager, shortTimeouts());
}

// Refused credentials are an ordinary answer with success set to false. An exception leaves this
// helper only when the call itself fails, because callValue rethrows the failure.
std::shared_ptr<AuthenticationResponse> authenticate(CorvaneClientShared& client, const std::string& email,
                                                     const std::string& password) {
    return callValue(client, "corvane_auth.email", "authenticate",
                     {{"email", JsonValue(email)}, {"password", JsonValue(password)}},
                     RequestedType("AuthenticationResponse"))
        .as<std::shared_ptr<AuthenticationResponse>>();
}

// For the methods of the email endpoint that answer yes or no. A refusal is false, so the tests
// can tell it from a failed call, which throws.
bool callBool(CorvaneClientShared& client, const std::string& method, EndpointArguments arguments) {
    return callValue(client, "corvane_auth.email", method, std::move(arguments), RequestedType("bool"))
        .as<bool>();
}

// The requested type is nullable, so a null answer becomes an empty pointer; with the plain type
// it would be a type error. An empty pointer means that the server takes the caller for nobody.
std::shared_ptr<UserInfo> userInfo(CorvaneClientShared& client) {
    return callValue(client, "corvane_auth.status", "getUserInfo", {}, RequestedType("UserInfo", true))
        .as<std::shared_ptr<UserInfo>>();
}

// The type of a stored exception can be seen only by rethrowing it. A call that succeeded or
// failed for another reason gives false, so a test can't pass on the wrong kind of error.
bool isUnauthorized(const CallOutcome& outcome) {
    try {
        if (outcome.failure) {
            std::rethrow_exception(outcome.failure);
        }
    } catch (const CorvaneClientUnauthorized&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

// One server process serves all the slots, so what a test changes stays changed for the next. Qt
// Test runs them in the order of declaration, and that matters: resetPassword replaces the demo
// password, after which signing in with demoPassword_ no longer works.
class TestSampleServerAccounts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // A fresh password per run, handed over in the environment as a person would.
        demoPassword_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        // The server gets a copy of this process's environment with one variable added; the test's
        // own environment isn't changed.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CORVANE_SAMPLE_DEMO_PASSWORD", QString::fromStdString(demoPassword_));
        server_ = std::make_unique<SampleServerProcess>(QStringList{}, environment);
        // The port is 0 when the server didn't report one. A failure in initTestCase makes Qt Test
        // skip the test slots, so they don't run against a server that isn't there.
        QVERIFY(server_->port() > 0);
        // waitForLine returns the text after the prefix. Waiting for this line also holds the
        // tests back until the server has announced the account they sign in with.
        const QString demo = server_->waitForLine("Demo account: ");
        QCOMPARE(demo, QStringLiteral("demo@shop.example (password from CORVANE_SAMPLE_DEMO_PASSWORD)"));
        demoEmail_ = "demo@shop.example";
    }

    // Follows one key through its life: issued by a sign-in, used for two services, then made
    // worthless by signing out. The steps build on each other and can't be reordered.
    void signInUseKeyAndSignOut() {
        auto anonymous = accountClient(*server_);
        QVERIFY(!userInfo(*anonymous)); // no key: no user, and no failure

        const auto response = authenticate(*anonymous, demoEmail_, demoPassword_);
        QVERIFY(response->success);
        // QVERIFY leaves the slot on failure, so the key, id and user are known to be there when
        // they're dereferenced below.
        QVERIFY(response->key && response->keyId && response->userInfo);
        QCOMPARE(response->userInfo->email, std::optional(demoEmail_));
        QVERIFY(!response->failReason);

        auto signedIn = accountClient(*server_, std::pair(*response->keyId, *response->key));
        const auto user = userInfo(*signedIn);
        QVERIFY(user);
        // Comparing the texts covers the whole record: the user looked up by key must match the
        // one sent with the sign-in.
        QCOMPARE(user->toString(), response->userInfo->toString());

        // The same id with another key, and another id with the key, are nobody.
        auto forged = accountClient(*server_, std::pair(*response->keyId, *response->key + "x"));
        QVERIFY(!userInfo(*forged));
        auto otherId = accountClient(*server_, std::pair(*response->keyId + 100, *response->key));
        QVERIFY(!userInfo(*otherId));

        // The same forged key gets two different answers. getUserInfo replies with no user, but
        // joining the mailing list requires a signed-in caller and fails as unauthorized.
        QVERIFY(isUnauthorized(runCall(*forged, "mailingList", "join", {}, std::nullopt)));
        QVERIFY(!runCall(*signedIn, "mailingList", "join", {}, std::nullopt).failure);
        // The server's output proves that the call had its effect and for the right user. Lines
        // are trimmed before the prefix is cut off, so the space after "joined" remains at the
        // start of the expected text.
        QCOMPARE(server_->waitForLine(QString::fromStdString(demoEmail_) + " joined"),
                 QStringLiteral(" the mailing list"));

        // The client object and its key stay the same from here on, so the change in the next two
        // answers can only come from the server having dropped the key.
        QVERIFY(!runCall(*signedIn, "corvane_auth.status", "signOutDevice", {}, std::nullopt).failure);
        QVERIFY(!userInfo(*signedIn));
        QVERIFY(isUnauthorized(runCall(*signedIn, "corvane_auth.status", "signOutDevice", {}, std::nullopt)));
    }

    // The three rows expect the same fail reason, so the answer doesn't reveal whether an address
    // has an account. The empty row shows that missing credentials are refused in the same way and
    // not as a malformed call.
    void wrongPasswordsFail_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "demo@shop.example"
                                        << "not-the-password";
        QTest::newRow("unknown address") << "nobody@shop.example"
                                         << "whatever1";
        QTest::newRow("empty") << ""
                               << "";
    }

    void wrongPasswordsFail() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        auto client = accountClient(*server_);
        const auto response = authenticate(*client, email.toStdString(), password.toStdString());
        QVERIFY(!response->success);
        // A refusal must carry nothing that belongs to a successful sign-in, not even the id of a
        // key.
        QVERIFY(!response->key && !response->keyId && !response->userInfo);
        QCOMPARE(response->failReason, std::optional(AuthenticationFailReason::invalidCredentials));
    }

    // An account comes into being in two steps: a request that makes the server print a code, and
    // createAccount, which needs that code. No key is used in between, so the client stays
    // anonymous throughout.
    void createValidateAndSignIn() {
        auto client = accountClient(*server_);
        const std::string email = "ada@example.com";
        QVERIFY(callBool(*client, "createAccountRequest",
                         {{"userName", JsonValue("Ada")},
                          {"email", JsonValue(email)},
                          {"password", JsonValue("analytical1")}}));
        // Must follow the request, since waitForLine reads forward and discards the lines that
        // don't match. On a timeout it returns an empty text, which the size check below reports.
        const QString code = server_->waitForLine(
            QString::fromStdString("Verification code for the new account " + email + ": "));
        QCOMPARE(code.size(), 8);

        // The wrong code has nine characters and the real one eight, so they can't be equal by
        // chance.
        const auto wrongCode =
            callValue(*client, "corvane_auth.email", "createAccount",
                      {{"email", JsonValue(email)}, {"verificationCode", JsonValue("00000000x")}},
                      RequestedType("UserInfo", true));
        QVERIFY(wrongCode.isAbsent());
        // The password is right, so this fails only because the account is still waiting for its
        // code. It also shows that the wrong attempt above didn't create the account.
        QVERIFY(!authenticate(*client, email, "analytical1")->success); // not validated yet

        // The same call with the real code. It succeeds after a wrong attempt, so one mistake
        // doesn't use up the request.
        const auto created =
            callValue(*client, "corvane_auth.email", "createAccount",
                      {{"email", JsonValue(email)}, {"verificationCode", JsonValue(code.toStdString())}},
                      RequestedType("UserInfo", true))
                .as<std::shared_ptr<UserInfo>>();
        QVERIFY(created);
        QCOMPARE(created->userName, std::optional<std::string>("Ada"));
        QVERIFY(authenticate(*client, email, "analytical1")->success);

        // The code is used up, and the address is taken.
        QVERIFY(callValue(*client, "corvane_auth.email", "createAccount",
                          {{"email", JsonValue(email)}, {"verificationCode", JsonValue(code.toStdString())}},
                          RequestedType("UserInfo", true))
                    .isAbsent());
        QVERIFY(!callBool(*client, "createAccountRequest",
                          {{"userName", JsonValue("Ada")},
                           {"email", JsonValue(email)},
                           {"password", JsonValue("analytical2")}}));
        // The name and address are new here, unlike in the call above, which leaves the
        // five-character password as the reason for the refusal.
        QVERIFY(!callBool(*client, "createAccountRequest",
                          {{"userName", JsonValue("Bo")},
                           {"email", JsonValue("bo@example.com")},
                           {"password", JsonValue("short")}}));
    }

    // Leaves the demo account with the password "brand-new-1". demoPassword_ keeps the old one, so
    // a test that signs in with it has to be declared before this slot.
    void resetPassword() {
        auto client = accountClient(*server_);
        QVERIFY(!callBool(*client, "initiatePasswordReset", {{"email", JsonValue("nobody@example.com")}}));
        QVERIFY(callBool(*client, "initiatePasswordReset", {{"email", JsonValue(demoEmail_)}}));
        const QString code =
            server_->waitForLine(QString::fromStdString("Password reset code for " + demoEmail_ + ": "));
        QCOMPARE(code.size(), 8);

        // The new password is the one accepted below, so it's the code "x" that is refused.
        QVERIFY(!callBool(*client, "resetPassword",
                          {{"verificationCode", JsonValue("x")}, {"password", JsonValue("brand-new-1")}}));
        // The code is right but the password is too short. The next call succeeds with the same
        // code, so a refused password must not use it up.
        QVERIFY(!callBool(
            *client, "resetPassword",
            {{"verificationCode", JsonValue(code.toStdString())}, {"password", JsonValue("short")}}));
        QVERIFY(callBool(
            *client, "resetPassword",
            {{"verificationCode", JsonValue(code.toStdString())}, {"password", JsonValue("brand-new-1")}}));
        // A code works once. This password differs from the accepted one, so the sign-in below
        // also proves that the second attempt changed nothing.
        QVERIFY(!callBool(
            *client, "resetPassword",
            {{"verificationCode", JsonValue(code.toStdString())}, {"password", JsonValue("brand-new-2")}}));

        // Both halves are needed: the old password must stop working and the new one must start.
        QVERIFY(!authenticate(*client, demoEmail_, demoPassword_)->success);
        QVERIFY(authenticate(*client, demoEmail_, "brand-new-1")->success);
    }

    // An argument of the wrong type is the caller's mistake and gives an exception, unlike wrong
    // credentials, which give a response. The number 5 stands where a text is expected.
    void malformedCallsAreBadRequests() {
        auto client = accountClient(*server_);
        const auto outcome = runCall(*client, "corvane_auth.email", "authenticate", {{"email", JsonValue(5)}},
                                     RequestedType("AuthenticationResponse"));
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const CorvaneClientBadRequest& e) {
            // Only the beginning of the message is compared, enough to show which argument was at
            // fault; the wording after it may change.
            QVERIFY(e.message().starts_with("Bad request: Invalid argument \"email\""));
        } catch (const std::exception& e) {
            // The handler for the expected type comes first. Another standard exception ends here
            // and fails the test with its own text.
            QFAIL(e.what());
        }
    }

    // Destroying the object kills the server and waits up to five seconds for it to end, so no
    // process outlives the run. It's harmless if initTestCase never got as far as starting one.
    void cleanupTestCase() { server_.reset(); }

private:
    // Started in initTestCase and shared by the slots. The clients take their address from it, so
    // it has to stay alive while they make calls.
    std::unique_ptr<SampleServerProcess> server_;
    std::string demoEmail_;
    // The password at server start, new for each run; it isn't updated by resetPassword.
    std::string demoPassword_;
};

// Supplies the core application that the event loops in runCall and the server's QProcess rely on,
// without needing a display.
QTEST_GUILESS_MAIN(TestSampleServerAccounts)
#include "tst_sample_server_accounts.moc"
