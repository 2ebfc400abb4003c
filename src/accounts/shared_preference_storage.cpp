#include "accounts/shared_preference_storage.h"

#include "accounts/preference_store_error.h"

#include <QSettings>
#include <QVariant>

#include <memory>

namespace corvane {

namespace {

std::unique_ptr<QSettings> openStore(const std::optional<QString>& iniFilePath) {
    if (iniFilePath) {
        return std::make_unique<QSettings>(*iniFilePath, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QStringLiteral("Corvane"), QStringLiteral("corvane-gui"));
}

// Hands the change to the disk at once and reports a store that could not take it. The message
// names the key only: values may be private.
void commit(QSettings& settings, const std::string& key) {
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw PreferenceStoreError("Could not write the preference " + key);
    }
}

// Whether the store already holds exactly this text. Writing it again would change nothing but
// still rewrite the file and wait for the disk twice (lock and file): every start stores the user
// it has just read. The file keeps every value as text; a number this process wrote may still be
// held as that number.
bool holds(const QSettings& settings, const QString& name, const QString& text) {
    if (!settings.contains(name)) {
        return false;
    }
    const QVariant stored = settings.value(name);
    return (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::LongLong) &&
           stored.toString() == text;
}

} // namespace

QCoro::Task<std::optional<std::string>> SharedPreferenceStorage::getString(std::string key) const {
    const auto settings = openStore(iniFilePath_);
    const QString name = QString::fromStdString(key);
    if (!settings->contains(name)) {
        co_return std::nullopt;
    }
    co_return settings->value(name).toString().toStdString();
}

QCoro::Task<> SharedPreferenceStorage::setString(std::string key, std::string value) const {
    const auto settings = openStore(iniFilePath_);
    const QString name = QString::fromStdString(key);
    const QString text = QString::fromStdString(value);
    if (holds(*settings, name, text)) {
        co_return;
    }
    settings->setValue(name, text);
    commit(*settings, key);
    co_return;
}

QCoro::Task<std::optional<std::int64_t>> SharedPreferenceStorage::getInt(std::string key) const {
    const auto settings = openStore(iniFilePath_);
    const QString name = QString::fromStdString(key);
    if (!settings->contains(name)) {
        co_return std::nullopt;
    }
    bool ok = false;
    // INI files keep every value as text: "2" comes back as a text and converts.
    const qlonglong value = settings->value(name).toLongLong(&ok);
    if (!ok) {
        co_return std::nullopt;
    }
    co_return static_cast<std::int64_t>(value);
}

QCoro::Task<> SharedPreferenceStorage::setInt(std::string key, std::int64_t value) const {
    const auto settings = openStore(iniFilePath_);
    const QString name = QString::fromStdString(key);
    if (holds(*settings, name, QString::number(value))) {
        co_return;
    }
    settings->setValue(name, static_cast<qlonglong>(value));
    commit(*settings, key);
    co_return;
}

QCoro::Task<> SharedPreferenceStorage::remove(std::string key) const {
    const auto settings = openStore(iniFilePath_);
    const QString name = QString::fromStdString(key);
    if (!settings->contains(name)) {
        co_return;
    }
    settings->remove(name);
    commit(*settings, key);
    co_return;
}

} // namespace corvane
