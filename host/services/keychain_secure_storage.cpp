// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/services/keychain_secure_storage.h"
#include "host/services/host_log.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

namespace velmora {

namespace {

// Runs a keychain job to its end; the caller owns it afterwards.
template <class Job>
QCoro::Task<Job*> runJob(Job* job) {
    // A job deletes itself after finishing by default, but the caller still has to read its error
    // and text, so this must come before start().
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job;
}

// Picks out the errors that mean the keychain cannot serve. EntryNotFound is not among them, so a
// missing key does not switch storage to memory.
bool unavailable(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError || error == QKeychain::AccessDenied;
}

}  // namespace

KeychainSecureStorage::KeychainSecureStorage(QString service) : _service(std::move(service)) {}

// A one-way switch: nothing sets _inMemory back, so later operations skip the keychain for the
// life of this object. The warning is logged only at the first switch.
void KeychainSecureStorage::_fallBack(const QString& reason) {
    if (!_inMemory) {
        qCWarning(lcHost) << "keychain unavailable, keeping secrets in memory:" << reason;
    }
    _inMemory = true;
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key) {
    if (_inMemory) {
        // contains() keeps a stored empty string apart from a missing key.
        co_return _memory.contains(key) ? std::optional(_memory.value(key)) : std::nullopt;
    }
    auto* raw = new QKeychain::ReadPasswordJob(_service);
    raw->setKey(key);
    // Takes over the job that runJob() left alive, so it is deleted on every return below.
    std::unique_ptr<QKeychain::ReadPasswordJob> job(co_await runJob(raw));
    if (job->error() == QKeychain::NoError) {
        co_return job->textData();
    }
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (unavailable(job->error())) {
        _fallBack(job->errorString());
    }
    // Memory can hold the key even here: a write that failed while this read was waiting has put
    // it there.
    co_return _memory.contains(key) ? std::optional(_memory.value(key)) : std::nullopt;
}

QCoro::Task<void> KeychainSecureStorage::write(QString key, QString value) {
    if (_inMemory) {
        _memory.insert(key, value);
        co_return;
    }
    auto* raw = new QKeychain::WritePasswordJob(_service);
    raw->setKey(key);
    raw->setTextData(value);
    std::unique_ptr<QKeychain::WritePasswordJob> job(co_await runJob(raw));
    // Broader than unavailable(): any error at all makes a write fall back.
    if (job->error() != QKeychain::NoError) {
        // Keep the secret for this run rather than lose the sign-in.
        _fallBack(job->errorString());
        _memory.insert(key, value);
    }
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key) {
    _memory.remove(key);
    if (_inMemory) {
        co_return;
    }
    auto* raw = new QKeychain::DeletePasswordJob(_service);
    raw->setKey(key);
    std::unique_ptr<QKeychain::DeletePasswordJob> job(co_await runJob(raw));
    // An entry that was not there is already the wanted result, so it counts as success.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        _fallBack(job->errorString());
    }
}

}  // namespace velmora
