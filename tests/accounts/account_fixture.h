#pragma once

// An account client, key store and session on a preferences file of their own and a credential
// store service name of their own (in the test's keyring), so tests never meet the user's entries
// or each other's. restart() makes new objects on the same stores, as a second start of the tool.

#include "accounts/account_authentication_key_manager.h"
#include "accounts/credential_store.h"
#include "accounts/session_manager.h"
#include "client/call_test_support.h"
#include "protocol/account/endpoints/client.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <optional>
#include <string>

class AccountFixture {
public:
    explicit AccountFixture(std::string host,
                            corvane::CallTimeouts timeouts = {std::chrono::milliseconds(10000),
                                                              std::chrono::milliseconds(10000)})
        : host_(std::move(host))
        , timeouts_(timeouts)
        , service_("corvane-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        restart();
    }
    ~AccountFixture() {
        session.reset();
        resultOf(corvane::credential_store::remove(service_, entryName()));
    }

    void restart() {
        session.reset();
        client.reset();
        keyManager = std::make_shared<corvane::AccountAuthenticationKeyManager>(
            "production", corvane::SharedPreferenceStorage(prefsPath()), service_);
        client = std::make_unique<corvane::account::Client>(keyManager, host_, timeouts_);
        session = std::make_unique<corvane::SessionManager>(client->modules.auth);
    }

    QString prefsPath() const { return dir_.filePath("prefs.ini"); }
    static QString entryName() { return QStringLiteral("corvane_authentication_key_production"); }
    const QString& credentialService() const { return service_; }

    // A fresh reader of the preferences file (QSettings shares its cache in-process; the writes are
    // synced, so the file is what a second process would read).
    QVariant pref(const QString& key) const {
        QSettings settings(prefsPath(), QSettings::IniFormat);
        return settings.value(key);
    }
    void setPref(const QString& key, const QVariant& value) const {
        QSettings settings(prefsPath(), QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
    }
    QByteArray prefsFileText() const {
        QFile file(prefsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The key entry as the credential store holds it.
    std::optional<QString> storedKey() const {
        return resultOf(corvane::credential_store::read(service_, entryName())).text;
    }

    std::shared_ptr<corvane::AccountAuthenticationKeyManager> keyManager;
    std::unique_ptr<corvane::account::Client> client;
    std::unique_ptr<corvane::SessionManager> session;

private:
    std::string host_;
    corvane::CallTimeouts timeouts_;
    QString service_;
    QTemporaryDir dir_;
};

inline QByteArray basicHeader(const QByteArray& keyText) {
    return "Basic " + keyText.toBase64();
}
