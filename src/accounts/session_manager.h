#pragma once

#include "accounts/shared_preference_storage.h"
#include "protocol/auth/user_info.h"

#include <QCoroTask>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace corvane {

class AccountAuthenticationKeyManager;
namespace auth {
class Caller;
}

// The signed-in account: the user, kept across runs in the preferences ("corvane_userinfo_key_<run
// mode>" and its "_version" entry, 2) with the key in the account key store; refreshed from the
// account service and signed out there. Listeners are told after a stored user was loaded, after
// every successful refresh, registration and sign-out.
//
// One session per process: the newest one is instance(). The caller (and so the account client)
// must outlive the session.
class SessionManager : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;

    // Fails with ArgumentError when the caller's client has no AccountAuthenticationKeyManager.
    explicit SessionManager(auth::Caller& caller, QObject* parent = nullptr);
    ~SessionManager() override;

    // Loads the stored user (listeners are told), then asks the service: the result of
    // refreshSession(). False when the service could not be asked; a stored user stays signed in.
    QCoro::Task<bool> initialize();
    // Asks the service who the stored key belongs to and keeps the answer (none signs out). False
    // when the call or the preferences failed.
    QCoro::Task<bool> refreshSession();
    // After a sign-in: the user and the key are current at once (a call started right after this
    // returns to its first wait carries the new key); the key store, the preferences and the
    // listeners follow.
    QCoro::Task<> registerSignedInUser(std::shared_ptr<UserInfo> userInfo, std::int64_t keyId,
                                       std::string key);
    // Signs this device out at the service and forgets user and key; true when signed out already.
    // False on any failure, with the steps before it done (a failed call changes nothing).
    QCoro::Task<bool> signOutDevice();

    bool isSignedIn() const { return userInfo_ != nullptr; }
    const std::shared_ptr<UserInfo>& userInfo() const { return userInfo_; }

    // False when the credential store could not be reached or refused the key: a sign-in then lasts
    // for this run only ("not remembered").
    bool isSignInRemembered() const;

    auth::Caller& caller() const { return caller_; }
    const std::shared_ptr<AccountAuthenticationKeyManager>& keyManager() const { return keyManager_; }
    const SharedPreferenceStorage& storage() const { return storage_; }
    // "corvane_userinfo_key_<run mode>" and the same with "_version".
    std::string userInfoKey() const;
    std::string userInfoVersionKey() const;

    // The plain-callback registration of the account session, over changed(): a listener removed
    // during a notification (even by another listener) is not called again.
    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

    // The process's session once one exists (waits for its construction otherwise).
    static QCoro::Task<SessionManager*> instance();

Q_SIGNALS:
    // After a stored user was loaded, every successful refresh (even one that keeps the user), every
    // registration and every successful sign-out. Views connect to it; listeners sit on top of it.
    void changed();

private:
    QCoro::Task<> loadSharedPrefs();
    QCoro::Task<> storeSharedPrefs();
    QCoro::Task<bool> signOut();

    auth::Caller& caller_;
    std::shared_ptr<AccountAuthenticationKeyManager> keyManager_;
    SharedPreferenceStorage storage_;
    std::shared_ptr<UserInfo> userInfo_;
    std::map<ListenerId, QMetaObject::Connection> listeners_;
    ListenerId nextListenerId_ = 1;
};

} // namespace corvane
