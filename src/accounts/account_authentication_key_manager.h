#pragma once

#include "accounts/shared_preference_storage.h"
#include "client/call/authentication_key_manager.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// The account key store: the signed-in account's key ("<key id>:<key>") in the platform's secure
// credential store (Secret Service on Linux, through QtKeychain), under the entry
// "corvane_authentication_key_<run mode>". The key is never written to the preferences; a key an
// earlier release left there under the same name is moved into the credential store on first use.
//
// Without a reachable credential store (or with one that refuses writes) a key that put() is given
// still serves this run from memory and nothing of it is written elsewhere: credentialStoreAvailable()
// then reads false so the views can say that the sign-in will not be remembered.
//
// Operations of one object must not overlap with its destruction: keep it in a shared_ptr and hold
// a copy while awaiting (the call layer does).
class AccountAuthenticationKeyManager : public AuthenticationKeyManager {
public:
    // The credential store's service name for the tool's entries.
    static constexpr const char* defaultCredentialService = "corvane-gui";

    // credentialService separates the entries of tests from the user's own.
    AccountAuthenticationKeyManager(
        std::string runMode, SharedPreferenceStorage storage,
        QString credentialService = QString::fromLatin1(defaultCredentialService));

    // Reads the credential store on the first call only, afterwards answers from memory.
    QCoro::Task<std::optional<std::string>> get() override;
    // Sets the key in memory at once, then writes the credential entry.
    QCoro::Task<> put(std::string key) override;
    // Clears the key in memory at once, then removes the credential entry and any entry of that
    // name left in the preferences.
    QCoro::Task<> remove() override;

    const std::string& runMode() const { return runMode_; }
    const SharedPreferenceStorage& storage() const { return storage_; }
    const QString& credentialService() const { return credentialService_; }
    // "corvane_authentication_key_" + run mode: the entry's name in both stores.
    std::string entryName() const;
    static std::string entryNameFor(const std::string& runMode);

    // False once the credential store could not be reached or refused to keep the key; true again
    // after it answers. A key held while this is false lasts for this run only.
    bool credentialStoreAvailable() const { return credentialStoreAvailable_; }

private:
    std::string runMode_;
    SharedPreferenceStorage storage_;
    QString credentialService_;
    std::optional<std::string> authKey_;
    bool initialized_ = false;
    bool credentialStoreAvailable_ = true;
    // Counts put() and remove(): a first read that finishes after one of them is stale.
    std::uint64_t changes_ = 0;
};

} // namespace corvane
