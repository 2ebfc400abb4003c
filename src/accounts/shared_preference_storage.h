#pragma once

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// A stateless adapter over the tool's preferences store (QSettings "Corvane" / "corvane-gui", or
// an INI file for tests). Each operation opens the store and does that one thing; copies share the
// store. A write the store cannot keep fails with PreferenceStoreError.
class SharedPreferenceStorage {
public:
    // The user's native preferences store, the one Preferences uses.
    SharedPreferenceStorage() = default;
    // An INI file (tests).
    explicit SharedPreferenceStorage(QString iniFilePath)
        : iniFilePath_(std::move(iniFilePath)) {}

    QCoro::Task<std::optional<std::string>> getString(std::string key) const;
    QCoro::Task<> setString(std::string key, std::string value) const;
    // A stored value that is no whole number reads as none.
    QCoro::Task<std::optional<std::int64_t>> getInt(std::string key) const;
    QCoro::Task<> setInt(std::string key, std::int64_t value) const;
    QCoro::Task<> remove(std::string key) const;

    const std::optional<QString>& iniFilePath() const { return iniFilePath_; }

private:
    std::optional<QString> iniFilePath_;
};

} // namespace corvane
