#include <QHash>
#include <QSet>
#include <algorithm>

#include "todo/features/offline/task_key.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {

namespace {

constexpr qsizetype kBatchLimit = 500;

}  // namespace

/// The records that may go in the next request, in the records' order, with the links among
/// those of the first candidate's list (a request never mixes lists).
class TodoSync::Candidates {
public:
    explicit Candidates(QList<RecordPtr> records) : _records(std::move(records)) {
        if (_records.isEmpty()) {
            return;
        }
        _listId = listOf(0);
        for (qsizetype i = 0; i < _records.size(); ++i) {
            if (listOf(i) != _listId) {
                continue;
            }
            const Task& task = _records[i]->current();
            _byId.insert(task.created(), i);
            for (const std::optional<qint64>& link : {task.next(), task.prev()}) {
                if (link) {
                    _pointingAt[*link].append(i);
                }
            }
        }
    }

    qsizetype size() const { return _records.size(); }
    const RecordPtr& at(qsizetype i) const { return _records[i]; }
    const QString& listOf(qsizetype i) const { return _records[i]->current().listId(); }
    const QString& listId() const { return _listId; }

    /// The candidates reachable from `start` (of the first list) through series links, in the
    /// order found, at most a request's worth.
    QList<qsizetype> linkedTo(qsizetype start) const {
        QList<qsizetype> group{start};
        QSet<qsizetype> found{start};
        QList<qsizetype> unexpanded{start};
        while (!unexpanded.isEmpty() && group.size() < kBatchLimit) {
            const qsizetype from = unexpanded.takeLast();
            for (const qsizetype next : _neighbours(from)) {
                if (found.contains(next)) {
                    continue;
                }
                found.insert(next);
                group.append(next);
                unexpanded.append(next);
                if (group.size() == kBatchLimit) {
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
        QList<qsizetype> found = _pointingAt.value(task.created());
        for (const std::optional<qint64>& link : {task.next(), task.prev()}) {
            if (link && _byId.contains(*link)) {
                found.append(_byId.value(*link));
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    QList<RecordPtr> _records;
    QString _listId;
    QHash<qint64, qsizetype> _byId;
    QHash<qint64, QList<qsizetype>> _pointingAt;
};

TodoSync::Batch TodoSync::_nextBatch(const RecordSet& done, const RecordSet& alone) const {
    QList<RecordPtr> waiting;
    _records.forEach([&](const QString&, const RecordPtr& record) {
        if (!done.contains(record) && !_isUnmade(record->current().listId())) {
            waiting.append(record);
        }
    });
    const Candidates candidates(std::move(waiting));
    if (candidates.size() == 0) {
        return {};
    }
    const auto packable = [&](const QList<qsizetype>& group) {
        return std::all_of(group.cbegin(), group.cend(), [&](qsizetype i) {
            return !candidates.at(i)->base() && !alone.contains(candidates.at(i));
        });
    };
    Batch batch;
    const QList<qsizetype> first = candidates.linkedTo(0);
    QSet<qsizetype> seen(first.cbegin(), first.cend());
    for (const qsizetype i : first) {
        batch.records.append(candidates.at(i));
    }
    if (!packable(first)) {
        return batch;
    }
    for (qsizetype i = 1; i < candidates.size() && batch.records.size() < kBatchLimit; ++i) {
        if (seen.contains(i) || candidates.listOf(i) != candidates.listId()) {
            continue;
        }
        const QList<qsizetype> group = candidates.linkedTo(i);
        seen.unite(QSet<qsizetype>(group.cbegin(), group.cend()));
        if (packable(group) && batch.records.size() + group.size() <= kBatchLimit) {
            for (const qsizetype member : group) {
                batch.records.append(candidates.at(member));
            }
            batch.packed = true;
        }
    }
    return batch;
}

}  // namespace velmora
