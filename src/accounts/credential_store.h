#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace corvane::credential_store {

// What a credential store job ended with. A locked keyring reads as "not found"; every other
// failure (no store reachable, access refused) is unavailable.
enum class Status { ok, notFound, unavailable };

struct ReadResult {
    Status status = Status::unavailable;
    std::optional<QString> text;
};

// One QtKeychain job each, without the library's plain-text fallback.
QCoro::Task<ReadResult> read(QString service, QString name);
QCoro::Task<Status> write(QString service, QString name, QString text);
// An entry that is not there counts as removed (ok).
QCoro::Task<Status> remove(QString service, QString name);

} // namespace corvane::credential_store
