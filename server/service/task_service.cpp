// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/service/task_service.h"

#include <set>

#include "server/api_error.h"
#include "server/json/json_writers.h"
#include "server/rules/list_rules.h"
#include "server/rules/task_rules.h"
#include "server/service/list_service.h"

namespace velmora::server {
namespace {

// Stores task edits and moves, refusing those based on an outdated copy. Both operations run in
// one write transaction and keep the same order: write access first, then conflicts, then the
// writes, so a refused request changes nothing. Written tasks get a fresh version as their
// modified value, which clients send back as the base of their next edit. A conflict answer
// carries the stored task, so the client can compare it with its own.
void requireWrite(StoreTxn& txn, const std::string& listId, const std::string& userId) {
    const auto access = requireAccess(txn, listId, userId, "todo_list_not_found");
    if (!canWrite(access.role)) {
        throw ApiError(403, "forbidden", "You can't change tasks of this list.");
    }
}

ApiError conflictError(Json conflicts) {
    return ApiError(409, "todo_conflict", "This task was changed on another device.",
                    Json{{"conflicts", std::move(conflicts)}});
}

Json conflictOf(const std::string& listId, std::int64_t created,
                const std::optional<Task>& current) {
    // A null current tells the client that the store has no task under this list and id.
    return Json{{"listId", listId},
                {"created", created},
                {"current", current ? toJson(*current) : Json(nullptr)}};
}

}  // namespace

std::vector<Task> TaskService::apply(const std::string& userId, std::vector<TaskChange> changes) {
    return _store.write([&](StoreTxn& txn) {
        std::set<std::string> checked;
        for (const auto& change : changes) {
            // insert reports true only for a list not seen before, so ten changes across two lists
            // need two access checks.
            if (checked.insert(change.task.listId).second) {
                requireWrite(txn, change.task.listId, userId);
            }
        }
        // Conflicts are gathered over the whole batch before throwing, so the client learns of all
        // of them at once, and one conflict holds back every change.
        Json conflicts = Json::array();
        for (const auto& change : changes) {
            const auto stored = txn.task(change.task.listId, change.task.created);
            if (isConflict(stored, change.baseModified)) {
                conflicts.push_back(conflictOf(change.task.listId, change.task.created, stored));
            }
        }
        if (!conflicts.empty()) {
            throw conflictError(std::move(conflicts));
        }
        std::vector<Task> stored;
        // Returns before a version is taken, so an empty batch doesn't move the counter.
        if (changes.empty()) {
            return stored;
        }
        const auto version = txn.nextVersion();
        // Copied, not moved: the transaction may be run again.
        for (const auto& change : changes) {
            auto task = change.task;
            task.modified = version;
            txn.putTask(task);
            stored.push_back(std::move(task));
        }
        return stored;
    });
}

std::vector<Task> TaskService::move(const std::string& userId, const std::string& listId,
                                    std::int64_t created, const std::string& targetListId,
                                    std::optional<std::int64_t> baseModified) {
    // Within one list the task would find its own live copy in the way and get a new id for
    // nothing.
    if (targetListId == listId) {
        throw badRequest("invalid_request", "The task is already in that list.");
    }
    return _store.write([&](StoreTxn& txn) {
        requireWrite(txn, listId, userId);
        requireWrite(txn, targetListId, userId);
        const auto stored = txn.task(listId, created);
        // A task that was deleted or moved away meanwhile counts as a conflict too, so it can't be
        // moved twice.
        if (!stored || stored->deleted || stored->modified != baseModified) {
            throw conflictError(Json::array({conflictOf(listId, created, stored)}));
        }
        // A tombstone gives its id back, so a task moved back to its list keeps its own.
        const auto targetCreated = nextFreeCreated(created, [&](std::int64_t id) {
            // Only a live task blocks an id. If the target already holds one with the same created
            // value, the moved task takes another instead of overwriting it.
            const auto there = txn.task(targetListId, id);
            return there && !there->deleted;
        });
        // The tombstone and the moved task share one version, so no cursor can fall between them
        // and show the task in both lists or in neither.
        auto result = moveTask(*stored, targetListId, targetCreated, txn.nextVersion());
        txn.putTask(result.tombstone);
        txn.putTask(result.moved);
        return std::vector<Task>{std::move(result.tombstone), std::move(result.moved)};
    });
}

}  // namespace velmora::server
