#include "accounts/credential_store.h"

#include "accounts/credential_store_warm_up.h"

#include <QCoroSignal>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace corvane::credential_store {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

Status statusOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError:
        return Status::ok;
    case QKeychain::EntryNotFound:
        return Status::notFound;
    default:
        return Status::unavailable;
    }
}

// Runs job to its end. The job is started from the event loop: a job that finishes at once would
// otherwise emit finished() before anyone listens.
QCoro::Task<QKeychain::Error> run(QKeychain::Job* job) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QTimer::singleShot(0, job, &QKeychain::Job::start);
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}

// How long a read waits for the same entry's read ahead, started with the program, to come in.
constexpr std::chrono::milliseconds kReadAheadPatience{100};

} // namespace

QCoro::Task<ReadResult> read(QString service, QString name) {
    if (std::optional<std::string> ahead =
            takeReadAhead(service.toStdString(), name.toStdString(), kReadAheadPatience)) {
        ReadResult result{Status::ok, QString::fromStdString(*ahead)};
        std::fill(ahead->begin(), ahead->end(), '\0');
        co_return result;
    }
    const std::unique_ptr<QKeychain::ReadPasswordJob, DeleteLater> job(
        new QKeychain::ReadPasswordJob(service));
    job->setKey(name);
    const QKeychain::Error error = co_await run(job.get());
    ReadResult result;
    result.status = statusOf(error);
    if (result.status == Status::ok) {
        result.text = job->textData();
    }
    co_return result;
}

QCoro::Task<Status> write(QString service, QString name, QString text) {
    dropReadAhead(service.toStdString(), name.toStdString());
    const std::unique_ptr<QKeychain::WritePasswordJob, DeleteLater> job(
        new QKeychain::WritePasswordJob(service));
    job->setKey(name);
    job->setTextData(text);
    const QKeychain::Error error = co_await run(job.get());
    // Writing never reports "not found"; treat anything but success as a store we cannot use.
    co_return error == QKeychain::NoError ? Status::ok : Status::unavailable;
}

QCoro::Task<Status> remove(QString service, QString name) {
    dropReadAhead(service.toStdString(), name.toStdString());
    const std::unique_ptr<QKeychain::DeletePasswordJob, DeleteLater> job(
        new QKeychain::DeletePasswordJob(service));
    job->setKey(name);
    const QKeychain::Error error = co_await run(job.get());
    const Status status = statusOf(error);
    co_return status == Status::notFound ? Status::ok : status;
}

} // namespace corvane::credential_store
