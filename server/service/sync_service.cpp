// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/service/sync_service.h"

#include <algorithm>

#include "server/api_error.h"
#include "server/rules/preference_rules.h"
#include "server/rules/sync_rules.h"

namespace velmora::server {

// Answers a client's sync request and merges preference patches. All parts of an answer are read
// in one transaction, so its version matches its rows and can serve as the next cursor. A full
// answer carries only what exists now, while a partial one also names the lists the user has lost.
SyncAnswer SyncService::changes(const std::string& userId, std::optional<std::int64_t> since,
                                std::int64_t historyDays) {
    return _store.read([&](StoreTxn& txn) {
        SyncAnswer answer;
        answer.version = txn.counter();
        answer.full = !canServeSince(since, txn.cursorFloor(), answer.version);
        const auto user = txn.userById(userId);
        answer.defaultListId = user ? user->defaultListId : std::string();
        if (answer.full) {
            answer.lists = txn.listsOf(userId);
            answer.tasks = txn.liveTasksOf(userId);
            answer.preferences = txn.preferences(userId);
        } else {
            // Reading *since relies on canServeSince refusing a missing cursor.
            answer.lists = txn.listsChangedSince(userId, *since);
            answer.tasks = txn.tasksChangedSince(userId, *since);
            answer.removedListIds = txn.listsLostSince(userId, *since);
            if (txn.preferencesVersion(userId) > *since) {
                answer.preferences = txn.preferences(userId);
            }
        }
        const auto cutoff = historyCutoff(txn.now(), historyDays);
        // Applies to full and partial answers alike.
        std::erase_if(answer.tasks, [&](const Task& task) { return !withinHistory(task, cutoff); });
        return answer;
    });
}

Json SyncService::updatePreferences(const std::string& userId, const Json& patch) {
    checkPreferences(patch);
    return _store.write([&](StoreTxn& txn) {
        const auto stored = txn.preferences(userId);
        auto merged = mergePreferences(stored, patch);
        // The first check saw only the patch; this one covers the merged result before it is
        // stored.
        checkPreferences(merged);
        // A patch that changes nothing takes no new version, so other devices aren't sent the same
        // preferences again.
        if (merged != stored) {
            txn.setPreferences(userId, merged, txn.nextVersion());
        }
        return merged;
    });
}

bool SyncService::databaseAnswers() {
    try {
        _store.read([](StoreTxn& txn) { txn.counter(); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace velmora::server
