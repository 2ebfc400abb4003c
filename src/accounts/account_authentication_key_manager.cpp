/*
 * Serves one run mode's account key from memory, backed by the credential store, with the
 * preferences as a second place to look when the store returns no text. The first completed read
 * fills the memory copy. Writes and removals change that copy before they wait on the store, and
 * raise a counter by which a read still in flight notices them.
 */
#include "accounts/account_authentication_key_manager.h"

#include "accounts/credential_store.h"

namespace corvane {

AccountAuthenticationKeyManager::AccountAuthenticationKeyManager(std::string runMode,
                                                                 SharedPreferenceStorage storage,
                                                                 QString credentialService)
    : runMode_(std::move(runMode))
    , storage_(std::move(storage))
    , credentialService_(std::move(credentialService)) {}

std::string AccountAuthenticationKeyManager::entryName() const {
    return entryNameFor(runMode_);
}

// Both stores use this name: run mode "staging" gives "corvane_authentication_key_staging".
// Changing the prefix would leave keys already saved unfound.
std::string AccountAuthenticationKeyManager::entryNameFor(const std::string& runMode) {
    return "corvane_authentication_key_" + runMode;
}

// QCoro 0.8 moves from an lvalue given to co_return: hand it a copy, never the member itself.
QCoro::Task<std::optional<std::string>> AccountAuthenticationKeyManager::get() {
    if (initialized_) {
        std::optional<std::string> current = authKey_;
        co_return current;
    }
    // Taken before the first co_await: if put() runs while the store is being read, changes_ goes
    // from, say, 0 to 1, and the check after the reads drops the older key.
    const std::uint64_t changesBefore = changes_;
    const QString service = credentialService_;
    const std::string name = entryName();
    const QString entry = QString::fromStdString(name);
    const credential_store::ReadResult stored = co_await credential_store::read(service, entry);

    std::optional<std::string> key;
    // A missing entry still means the store answered, so only unavailable counts against it.
    bool available = stored.status != credential_store::Status::unavailable;
    if (stored.text) {
        key = stored.text->toStdString();
    } else {
        // An earlier release kept the key in the preferences: move it. It leaves the preferences
        // only once the credential store holds it, so a store that is down loses no sign-in.
        const SharedPreferenceStorage storage = storage_;
        std::optional<std::string> legacy = co_await storage.getString(name);
        if (legacy) {
            key = legacy;
            const QString text = QString::fromStdString(*legacy);
            const credential_store::Status written = co_await credential_store::write(service, entry, text);
            // When this write fails, the key is still used and its preferences entry stays for a
            // later run to move.
            available = written == credential_store::Status::ok;
            if (available) {
                co_await storage.remove(name);
            }
        }
    }
    if (initialized_ || changes_ != changesBefore) {
        // Another first read finished first, or put() / remove() ran meanwhile: theirs is newer.
        std::optional<std::string> current = authKey_;
        co_return current;
    }
    initialized_ = true;
    authKey_ = key;
    credentialStoreAvailable_ = available;
    co_return key;
}

QCoro::Task<> AccountAuthenticationKeyManager::put(std::string key) {
    // Raised before any co_await, so a get() that is waiting sees the change when it resumes.
    ++changes_;
    authKey_ = key;
    const QString service = credentialService_;
    const QString entry = QString::fromStdString(entryName());
    const QString text = QString::fromStdString(key);
    const credential_store::Status written = co_await credential_store::write(service, entry, text);
    credentialStoreAvailable_ = written == credential_store::Status::ok;
}

QCoro::Task<> AccountAuthenticationKeyManager::remove() {
    ++changes_;
    authKey_.reset();
    const QString service = credentialService_;
    const std::string name = entryName();
    const QString entry = QString::fromStdString(name);
    const credential_store::Status removed = co_await credential_store::remove(service, entry);
    credentialStoreAvailable_ = removed == credential_store::Status::ok;
    const SharedPreferenceStorage storage = storage_;
    // Runs whatever the credential store answered: an entry left here could be found by a later
    // first read and moved back into the store.
    co_await storage.remove(name);
}

} // namespace corvane
