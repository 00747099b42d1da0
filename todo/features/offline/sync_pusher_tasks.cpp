// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoroFuture>
#include <QScopeGuard>
#include <QSet>

#include "core/api/api_exception.h"
#include "core/base/json_reader.h"
#include "todo/features/offline/failure_kind.h"
#include "todo/features/offline/merge_rules.h"
#include "todo/features/offline/quoted.h"
#include "todo/features/offline/sent_marks.h"
#include "todo/features/offline/sync_log.h"
#include "todo/features/offline/sync_pusher.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {

namespace {

constexpr int kConflictRetries = 5;

// Of the server's refusals, those of the tasks as sent.
bool refusesTasks(const ApiException& error) {
    return error.statusCode() == 400 || error.statusCode() == 403;
}

}  // namespace

QCoro::Task<bool> SyncPusher::_pushTasks(RepositoryPtr repository) {
    const SyncAlive alive = _hooks.alive();
    // The trace names the engine by its state, whose address is kept here: a failure may come
    // back after the engine, and this pusher with it, are gone.
    const void* const device = &_state;
    RecordSet done;
    RecordSet alone;
    SentMarks marks;
    // Marks of requests that never left would make the next run ask the server first.
    const auto unsent = qScopeGuard([&marks] { marks.clearUnsent(); });
    int conflicts = 0;
    // What a batch's answer changed is saved by the next write that marks batches as sent, or,
    // after the last batch, by a write of its own.
    bool unsaved = false;
    while (alive.open()) {
        const Batch batch = _nextBatch(done, alone);
        if (batch.records.isEmpty()) {
            marks.clearUnsent();
            if (unsaved) {
                _hooks.persist();
            }
            co_return true;
        }
        std::optional<QFuture<bool>> marked;
        if (!marks.covers(batch.records)) {
            _markAhead(marks, batch, done, alone);
            marked = _hooks.persist();
        }
        marks.sending(batch.records);
        QList<quint64> revisions;
        QList<TaskChange> changes;
        for (const RecordPtr& record : batch.records) {
            revisions.append(record->revision());
            changes.append(
                {*record->sent(), record->base() ? record->base()->modified() : std::nullopt});
            _unanswered.insert(record);
        }
        if (marked) {
            co_await QFuture<void>(*marked);
            if (!alive.open()) {
                co_return false;
            }
        }
        if (lcSync().isDebugEnabled()) {
            for (const RecordPtr& record : batch.records) {
                qCDebug(lcSync).noquote()
                    << tracedDevice(device) << "send batch" << record->sentBatch()
                    << traced(*record->sent()) << "base" << traced(record->base());
            }
        }
        std::optional<ApiException> refusal;
        try {
            const QList<Task> answer = co_await repository->apply(changes);
            if (!alive.open()) {
                co_return false;
            }
            _confirm(batch.records, revisions, answer);
            for (const RecordPtr& record : batch.records) {
                done.insert(record);
            }
            conflicts = 0;
        } catch (const ApiException& e) {
            qCDebug(lcSync).noquote()
                << tracedDevice(device) << "batch failed" << e.code() << e.statusCode();
            refusal = e;
        } catch (const TimeoutException&) {
            qCDebug(lcSync).noquote() << tracedDevice(device) << "batch timed out";
            if (alive) {
                _hooks.timedOut();
                _forgetUnanswered(batch.records);
            }
            co_return false;
        } catch (...) {
            if (alive) {
                _forgetUnanswered(batch.records);
            }
            throw;
        }
        if (!alive.open()) {
            co_return false;
        }
        if (refusal) {
            const ApiException& error = *refusal;
            const bool refused = failureKind(error) == FailureKind::Refused;
            const bool conflict = error.code() == QLatin1String(ApiException::todoConflictCode);
            if (refused && conflict && conflicts < kConflictRetries) {
                _clearSent(batch.records);
                _forgetUnanswered(batch.records);
                _resolve(error);
                ++conflicts;
            } else if (refused &&
                       error.code() == QLatin1String(ApiException::todoListNotFoundCode)) {
                _hooks.lostList(batch.records.first()->current().listId());
            } else if (refused && refusesTasks(error)) {
                if (batch.packed) {
                    _clearSent(batch.records);
                    for (const RecordPtr& record : batch.records) {
                        alone.insert(record);
                    }
                } else {
                    _drop(batch.records, error);
                }
            } else {
                // No answer, or one that says nothing about the tasks: the marks stay, so the
                // next run asks the server what it took before sending again. A conflict says
                // it took nothing.
                if (conflict) {
                    _clearSent(batch.records);
                }
                _hooks.stopped(error);
                _forgetUnanswered(batch.records);
                co_return conflict;
            }
        }
        _forgetUnanswered(batch.records);
        unsaved = true;
        _hooks.notifyChanged();
    }
    co_return false;
}

// The records of lists the server knows, in the records' order, planned by BatchPlanner.
SyncPusher::Batch SyncPusher::_nextBatch(const RecordSet& done, const RecordSet& alone) const {
    QList<RecordPtr> waiting;
    _state.forEachRecord([&](const RecordPtr& record) {
        if (!_state.isUnmade(record->current().listId())) {
            waiting.append(record);
        }
    });
    return BatchPlanner::next(std::move(waiting), done, alone);
}

// Marks `batch`, and when it is all new tasks, the batches of new tasks that follow it, so that
// one write before the first request covers them all. A batch that turns out otherwise is
// marked again, with a write of its own, before it goes.
void SyncPusher::_markAhead(SentMarks& marks, const Batch& batch, const RecordSet& done,
                            const RecordSet& alone) const {
    marks.mark(batch.records);
    RecordSet planned = done;
    Batch next = batch;
    while (next.allNew) {
        planned.insert(next.records.cbegin(), next.records.cend());
        next = _nextBatch(planned, alone);
        if (next.allNew) {
            marks.mark(next.records);
        }
    }
}

void SyncPusher::_confirm(const QList<RecordPtr>& batch, const QList<quint64>& revisions,
                          const QList<Task>& answer) {
    for (qsizetype j = 0; j < batch.size(); ++j) {
        const RecordPtr& record = batch[j];
        qCDebug(lcSync).noquote() << tracedDevice(&_state) << "confirmed" << traced(answer[j])
                                  << "changed since" << (record->revision() != revisions[j]);
        _state.putServer(answer[j]);
        record->setSent(std::nullopt);
        record->clearLate();
        if (record->revision() == revisions[j]) {
            _state.removeRecord(record);
        } else {
            // Changed again while on its way: that change stays pending on the confirmed version.
            record->setBase(answer[j]);
        }
    }
}

void SyncPusher::_clearSent(const QList<RecordPtr>& batch) {
    for (const RecordPtr& record : batch) {
        record->setSent(std::nullopt);
    }
}

void SyncPusher::_forgetUnanswered(const QList<RecordPtr>& batch) {
    for (const RecordPtr& record : batch) {
        _unanswered.erase(record);
    }
}

void SyncPusher::_resolve(const ApiException& error) {
    const Json& conflicts = memberOf(error.error(), "conflicts");
    if (!conflicts.is_array()) {
        throw TypeError(QStringLiteral("The conflict answer has no \"conflicts\" array."));
    }
    for (const Json& conflict : conflicts) {
        answerJson.requireObject(conflict, "conflict");
        const TaskKey key = taskKey(answerJson.requiredText(conflict, "listId", "conflict"),
                                    answerJson.requiredNumber(conflict, "created", "conflict"));
        const Json& current = memberOf(conflict, "current");
        const RecordPtr record = _state.recordAt(key);
        qCDebug(lcSync).noquote() << tracedDevice(&_state) << "conflict" << key.text()
                                  << QString::fromStdString(current.dump());
        if (current.is_null()) {
            _state.removeServerTask(key);
            if (record && record->base()) {
                _state.removeRecordAt(key);
                _hooks.raiseNotice(SyncNotice(
                    QT_TRANSLATE_NOOP("SyncNotice",
                                      "%1 no longer exists, so your change to it was not saved."),
                    {quoted(record->current().name())}));
            }
            continue;
        }
        const Task task = Task::fromJson(current, answerJson);
        _state.putServer(task);
        if (record) {
            _hooks.rebase(record, task);
        }
    }
}

void SyncPusher::_drop(const QList<RecordPtr>& batch, const ApiException& error) {
    for (const RecordPtr& record : batch) {
        _state.removeRecord(record);
    }
    _hooks.raiseNotice(SyncNotice(QT_TRANSLATE_NOOP("SyncNotice", "Could not save %1: %2"),
                                  {quoted(batch.first()->current().name()), error.message()}));
}

}  // namespace velmora
