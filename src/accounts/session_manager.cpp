/*
 * Keeps the signed-in user in memory in step with the preferences, the account key store, the
 * streaming connection and the account service. A start first loads the stored user and then lets
 * the service's answer replace it; sign-in and sign-out pass through the same userInfo_ and
 * storeSharedPrefs(). The operations are coroutines that can outlive the session, so they copy
 * what they need before the first wait and test a QPointer before touching members again. Code
 * without a session at hand waits for one through a process-wide pointer and a list of suspended
 * coroutines, which the constructor wakes.
 */
#include "accounts/session_manager.h"

#include "accounts/account_authentication_key_manager.h"
#include "client/call/corvane_client_shared.h"
#include "client/serialization/serialization_manager.h"
#include "protocol/auth/endpoints/caller.h"
#include "protocol/auth/protocol.h"
#include "util/errors.h"

#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <vector>

namespace corvane {

namespace {

// Written with each stored user and compared on load: a user stored under another number is
// ignored until the service has named the user again.
constexpr std::int64_t storedVersion = 2;

// The process's session and the coroutines waiting for one to exist.
SessionManager* currentInstance = nullptr;
std::vector<std::coroutine_handle<>> instanceWaiters;

// Suspends only while no session exists. The pointer is read again on resumption, so a waiter gets
// null if the session was destroyed before the event loop woke it; callers have to check.
struct InstanceAwaiter {
    bool await_ready() const noexcept { return currentInstance != nullptr; }
    void await_suspend(std::coroutine_handle<> waiter) { instanceWaiters.push_back(waiter); }
    SessionManager* await_resume() const noexcept { return currentInstance; }
};

// Runs in the initialiser list, so a client with another kind of key manager makes construction
// fail before currentInstance is changed.
std::shared_ptr<AccountAuthenticationKeyManager> accountKeyManagerOf(auth::Caller& caller) {
    auto keyManager = std::dynamic_pointer_cast<AccountAuthenticationKeyManager>(
        caller.client().authenticationKeyManager());
    if (!keyManager) {
        throw ArgumentError("The account session needs a client with an account key store");
    }
    return keyManager;
}

} // namespace

// storage_ is taken from keyManager_, so keyManager_ must stay declared before it in the class.
SessionManager::SessionManager(auth::Caller& caller, QObject* parent)
    : QObject(parent)
    , caller_(caller)
    , keyManager_(accountKeyManagerOf(caller))
    , storage_(keyManager_->storage()) {
    currentInstance = this;
    if (!instanceWaiters.empty()) {
        // Resumed from the event loop, not from inside this constructor.
        QTimer::singleShot(0, [] {
            std::vector<std::coroutine_handle<>> waiters;
            // A resumed coroutine may run code that waits again and appends to instanceWaiters;
            // looping over a swapped-out list keeps the iterators valid.
            waiters.swap(instanceWaiters);
            for (std::coroutine_handle<> waiter : waiters) {
                waiter.resume();
            }
        });
    }
}

SessionManager::~SessionManager() {
    // A newer session may have taken the place already, and its pointer must survive the end of
    // the older one.
    if (currentInstance == this) {
        currentInstance = nullptr;
    }
}

QCoro::Task<SessionManager*> SessionManager::instance() {
    SessionManager* session = co_await InstanceAwaiter{};
    co_return session;
}

std::string SessionManager::userInfoKey() const {
    return "corvane_userinfo_key_" + keyManager_->runMode();
}

std::string SessionManager::userInfoVersionKey() const {
    return userInfoKey() + "_version";
}

bool SessionManager::isSignInRemembered() const {
    return keyManager_->credentialStoreAvailable();
}

SessionManager::ListenerId SessionManager::addListener(Listener listener) {
    const ListenerId id = nextListenerId_++;
    // The connection is kept under the id because a std::function cannot be compared, so it could
    // not be found again for disconnecting.
    listeners_.emplace(id, connect(this, &SessionManager::changed, this, std::move(listener)));
    return id;
}

void SessionManager::removeListener(ListenerId id) {
    if (const auto found = listeners_.find(id); found != listeners_.end()) {
        disconnect(found->second);
        listeners_.erase(found);
    }
}

QCoro::Task<bool> SessionManager::initialize() {
    // Turns null when the session is destroyed during a wait; the next step is a member call and
    // needs the object.
    QPointer<SessionManager> self(this);
    co_await loadSharedPrefs();
    if (!self) {
        co_return false;
    }
    const bool refreshed = co_await refreshSession();
    co_return refreshed;
}

QCoro::Task<> SessionManager::loadSharedPrefs() {
    QPointer<SessionManager> self(this);
    const SharedPreferenceStorage storage = storage_;
    const std::string userKey = userInfoKey();
    const std::string versionKey = userInfoVersionKey();

    const std::optional<std::int64_t> version = co_await storage.getInt(versionKey);
    // A missing version is an empty optional, which also differs from 2, so a first start ends
    // here with nobody signed in.
    if (!self || version != storedVersion) {
        co_return;
    }
    const std::optional<std::string> text = co_await storage.getString(userKey);
    if (!self || !text) {
        co_return;
    }
    std::shared_ptr<UserInfo> user;
    try {
        user = auth::Protocol::instance().decode<std::shared_ptr<UserInfo>>(*text);
    } catch (const Error&) {
        // Not JSON, or not a user: nobody is signed in. The next start should not meet it again.
    }
    if (!user) {
        try {
            // Uses only the local copies, so the unreadable entry is removed even if the session
            // has gone meanwhile.
            co_await storage.remove(userKey);
        } catch (const Error&) {
            // It is ignored on every start anyway.
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    userInfo_ = std::move(user);
    Q_EMIT changed();
}

QCoro::Task<bool> SessionManager::refreshSession() {
    QPointer<SessionManager> self(this);
    auth::EndpointStatus& status = caller_.status;
    std::shared_ptr<UserInfo> user;
    try {
        user = co_await status.getUserInfo();
    } catch (...) {
        // userInfo_ is still untouched here, so a user loaded from the preferences stays signed in
        // when the service cannot be reached.
        co_return false;
    }
    if (!self) {
        co_return false;
    }
    // A null answer is kept too: isSignedIn() turns false and storeSharedPrefs() then removes the
    // stored user.
    userInfo_ = std::move(user);
    try {
        co_await storeSharedPrefs();
    } catch (...) {
        co_return false;
    }
    if (!self) {
        co_return false;
    }
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<> SessionManager::storeSharedPrefs() {
    const SharedPreferenceStorage storage = storage_;
    const std::string userKey = userInfoKey();
    const std::string versionKey = userInfoVersionKey();
    // Holds the user of this moment, so a change of userInfo_ during the writes does not mix into
    // them.
    const std::shared_ptr<UserInfo> user = userInfo_;
    co_await storage.setInt(versionKey, storedVersion);
    if (!user) {
        // The version entry stays behind: the next load reads 2, finds no user text and stops
        // there.
        co_await storage.remove(userKey);
    } else {
        const std::string text = SerializationManager::encode(user);
        co_await storage.setString(userKey, text);
    }
}

QCoro::Task<> SessionManager::registerSignedInUser(std::shared_ptr<UserInfo> userInfo, std::int64_t keyId,
                                                   std::string key) {
    QPointer<SessionManager> self(this);
    userInfo_ = std::move(userInfo);
    // Id and key travel as one text: id 7 with key "abc" becomes "7:abc", the form given to both
    // the key store and the streaming connection.
    const std::string keyText = std::to_string(keyId) + ":" + key;
    // Held by copy: the key store and the client must see this through even if the session goes.
    const std::shared_ptr<AccountAuthenticationKeyManager> keyManager = keyManager_;
    CorvaneClientShared& client = caller_.client();
    co_await keyManager->put(keyText);
    if (!self) {
        co_return;
    }
    try {
        co_await storeSharedPrefs();
    } catch (...) {
        // The user stays signed in for this run; the next start learns the user from the service
        // with the stored key.
    }
    if (!self) {
        co_return;
    }
    const std::optional<std::string> streamingKey = keyText;
    co_await client.updateStreamingConnectionAuthenticationKey(streamingKey);
    if (!self) {
        co_return;
    }
    Q_EMIT changed();
}

QCoro::Task<bool> SessionManager::signOutDevice() {
    const bool signedOut = co_await signOut();
    co_return signedOut;
}

QCoro::Task<bool> SessionManager::signOut() {
    // Judged by userInfo_ alone; without a user neither the service nor the listeners hear of the
    // call.
    if (!isSignedIn()) {
        co_return true;
    }
    QPointer<SessionManager> self(this);
    auth::EndpointStatus& status = caller_.status;
    CorvaneClientShared& client = caller_.client();
    const std::shared_ptr<AccountAuthenticationKeyManager> keyManager = keyManager_;
    try {
        // Comes first because the call is made with the key that is removed below; if it throws,
        // user and key are both still in place.
        co_await status.signOutDevice();
        const std::optional<std::string> noKey;
        co_await client.updateStreamingConnectionAuthenticationKey(noKey);
        if (!self) {
            co_return false;
        }
        userInfo_ = nullptr;
        // With userInfo_ null this removes the stored user, so it must follow the reset above.
        co_await storeSharedPrefs();
        // Goes through the local copy and needs no check before it: the key is removed even if the
        // session ended during the preference writes.
        co_await keyManager->remove();
        if (!self) {
            co_return false;
        }
        Q_EMIT changed();
        co_return true;
    } catch (...) {
        co_return false;
    }
}

} // namespace corvane
