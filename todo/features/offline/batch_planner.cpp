// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/batch_planner.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "todo/features/offline/task_key.h"

namespace velmora {

namespace {

/// The pending records in the records' order, with the series links among them (links never
/// cross lists). Most records link to nothing, so only linked ones are indexed.
class Candidates {
public:
    explicit Candidates(QList<BatchPlanner::RecordPtr> records) : _records(std::move(records)) {
        for (qsizetype i = 0; i < _records.size(); ++i) {
            const Task& task = _records[i]->current();
            for (const std::optional<qint64>& link : {task.next(), task.prev()}) {
                if (link) {
                    _pointingAt[taskKey(task.listId(), *link)].append(i);
                }
            }
        }
        if (_pointingAt.isEmpty()) {
            return;
        }
        for (qsizetype i = 0; i < _records.size(); ++i) {
            _byKey.insert(_records[i]->key(), i);
        }
    }

    qsizetype size() const { return _records.size(); }
    const BatchPlanner::RecordPtr& at(qsizetype i) const { return _records[i]; }
    const QString& listOf(qsizetype i) const { return _records[i]->current().listId(); }

    /// The candidates reachable from `start` through series links, in the order found, at most a
    /// request's worth.
    QList<qsizetype> linkedTo(qsizetype start) const {
        if (_pointingAt.isEmpty()) {
            return {start};
        }
        QList<qsizetype> group{start};
        QSet<qsizetype> found{start};
        QList<qsizetype> unexpanded{start};
        while (!unexpanded.isEmpty() && group.size() < BatchPlanner::batchLimit) {
            const qsizetype from = unexpanded.takeLast();
            for (const qsizetype next : _neighbours(from)) {
                if (found.contains(next)) {
                    continue;
                }
                found.insert(next);
                group.append(next);
                unexpanded.append(next);
                if (group.size() == BatchPlanner::batchLimit) {
                    break;
                }
            }
        }
        return group;
    }

private:
    // Linked both ways: by this task's own links and by links that point at it.
    QList<qsizetype> _neighbours(qsizetype i) const {
        const Task& task = _records[i]->current();
        QList<qsizetype> found = _pointingAt.value(_records[i]->key());
        for (const std::optional<qint64>& link : {task.next(), task.prev()}) {
            const auto linked =
                link ? _byKey.constFind(taskKey(task.listId(), *link)) : _byKey.constEnd();
            if (linked != _byKey.constEnd()) {
                found.append(*linked);
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    QList<BatchPlanner::RecordPtr> _records;
    QHash<TaskKey, qsizetype> _byKey;
    QHash<TaskKey, QList<qsizetype>> _pointingAt;
};

}  // namespace

// The first group that may go goes, and when it is all new tasks, every other such group of its
// list that fits. A group linked to a record already sent in this push waits for the next one:
// that record changed while on its way (a check-off that made the follow-up, say), and a
// follow-up that reached the server before its task's link could be started again elsewhere.
BatchPlanner::Batch BatchPlanner::next(QList<RecordPtr> waiting, const RecordSet& done,
                                       const RecordSet& alone) {
    const Candidates candidates(std::move(waiting));
    const auto sentBefore = [&](qsizetype i) { return done.contains(candidates.at(i)); };
    const auto packable = [&](qsizetype i) {
        return !candidates.at(i)->base() && !alone.contains(candidates.at(i));
    };
    Batch batch;
    // A request never mixes lists.
    const auto otherList = [&](qsizetype i) {
        return !batch.records.isEmpty() &&
               candidates.listOf(i) != batch.records.first()->current().listId();
    };
    bool packing = false;
    QSet<qsizetype> seen;
    for (qsizetype i = 0; i < candidates.size() && batch.records.size() < batchLimit; ++i) {
        if (seen.contains(i) || sentBefore(i) || otherList(i)) {
            continue;
        }
        const QList<qsizetype> group = candidates.linkedTo(i);
        for (const qsizetype member : group) {
            seen.insert(member);
        }
        if (std::any_of(group.cbegin(), group.cend(), sentBefore)) {
            continue;
        }
        const bool allNew = std::all_of(group.cbegin(), group.cend(), packable);
        if (batch.records.isEmpty()) {
            packing = allNew;
        } else if (!allNew || batch.records.size() + group.size() > batchLimit) {
            continue;
        } else {
            batch.packed = true;
        }
        for (const qsizetype member : group) {
            batch.records.append(candidates.at(member));
        }
        if (!packing) {
            break;
        }
    }
    batch.allNew = packing;
    return batch;
}

}  // namespace velmora
