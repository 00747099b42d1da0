// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/step_reversal.h"

#include <QSet>

#include "todo/features/offline/merge_rules.h"
#include "todo/features/offline/task_key.h"

namespace velmora {

namespace {

// A step change seen in one direction: from the version the user has, to the one wanted.
struct Move {
    // Both are references into a StepChange, so a Move must not outlive the change it was made
    // from.
    const std::optional<Task>& from;
    const std::optional<Task>& to;
};

// For a step that renamed A to B, undoing gives from = B and to = A; redoing gives the opposite.
Move moveOf(const StepChange& change, StepSide side) {
    return side == StepSide::before ? Move{change.after, change.before}
                                    : Move{change.before, change.after};
}

// Needs at least one side to be set; reverseStep skips changes that have neither.
const Task& someVersion(const Move& move) {
    return move.from ? *move.from : *move.to;
}

class Reverser {
public:
    explicit Reverser(const CurrentTask& current) : _current(current) {}

    // Tasks to delete or bring back go first, so that edits know which follow-ups stay.
    void removeOrRestore(const Move& move) {
        const Task& task = someVersion(move);
        const std::optional<Task> latest = _current(task.listId(), task.created());
        if (move.from && !move.to) {
            // Already gone, which is what the move wanted, so this does not count as blocked.
            if (!latest) {
                return;
            }
            if (sameContent(*latest, *move.from)) {
                // The store's present version is marked deleted, not the step's copy. The key is
                // noted so that _stays stops counting this task.
                _result.saves.append(latest->withDeleted());
                _removed.insert(taskKey(task.listId(), task.created()));
            } else {
                _block(latest->name(), Blocked::changedElsewhere);
            }
        } else if (!move.from && move.to) {
            if (!latest) {
                _result.restores.append(*move.to);
            } else if (!sameContent(*latest, *move.to)) {
                _block(latest->name(), Blocked::changedElsewhere);
            }
        }
    }

    void edit(const Move& move) {
        const Task& from = *move.from;
        const Task& to = *move.to;
        const std::optional<Task> latest = _current(from.listId(), from.created());
        if (!latest) {
            _block(from.name(), Blocked::deletedElsewhere);
            return;
        }
        // Merges three ways with `from` as the base. If the step renamed A to B and the priority
        // was changed later, undoing gives back the name A and keeps the new priority.
        Task wanted = mergeTask(from, to, *latest).current;
        // Undoing a check-off would drop the link to the follow-up it made. If that follow-up was
        // edited since, the first pass did not delete it, so the link the store holds now is kept.
        if (from.next() != to.next() && from.next() && _stays(from.listId(), *from.next())) {
            wanted = std::move(wanted).withNext(latest->next());
        }
        if (!sameContent(wanted, *latest)) {
            _result.saves.append(wanted);
        } else if (!sameContent(*latest, to)) {
            // The merge changed nothing although the task is not at the wanted version, so nothing
            // of the step could be taken back. A task already equal to `to` passes silently.
            _block(latest->name(), Blocked::changedElsewhere);
        }
    }

    void noteMadeHere(const Move& move) {
        if (move.from && !move.to) {
            _made.insert(taskKey(move.from->listId(), move.from->created()));
        }
    }

    Reversal result() && { return std::move(_result); }

private:
    // A task this step made that is not going away.
    bool _stays(const QString& listId, qint64 id) const {
        const TaskKey key = taskKey(listId, id);
        return _made.contains(key) && !_removed.contains(key) && _current(listId, id).has_value();
    }

    // Keeps the first report only. Since the deletion and restore pass runs over the whole step
    // before any edit, its reports win over those of edits listed earlier.
    void _block(const QString& name, Blocked why) {
        if (!_result.blockedName) {
            _result.blockedName = name;
            _result.blocked = why;
        }
    }

    const CurrentTask& _current;
    Reversal _result;
    QSet<TaskKey> _made;
    QSet<TaskKey> _removed;
};

}  // namespace

Reversal reverseStep(const QList<StepChange>& changes, StepSide side, const CurrentTask& current) {
    Reverser reverser(current);
    for (const StepChange& change : changes) {
        const Move move = moveOf(change, side);
        if (move.from || move.to) {
            reverser.noteMadeHere(move);
            reverser.removeOrRestore(move);
        }
    }
    for (const StepChange& change : changes) {
        const Move move = moveOf(change, side);
        if (move.from && move.to) {
            reverser.edit(move);
        }
    }
    return std::move(reverser).result();
}

}  // namespace velmora
